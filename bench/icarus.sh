#!/bin/bash
# Times qel-cli against the Icarus Verilog simulator (vvp) on the same work and prints the
# ratios (vvp time / qel-cli time: above 1 means qel-cli is faster):
#   W1  the status table of an 8-bit ripple-carry adder of full adders (65,536 rows; the
#       Verilog test bench applies every input word upwards, then downwards, as the table does
#       to tell a circuit with memory);
#   W2  100,000 random words through a 16-bit adder of full adders;
#   W3  a 16-bit ripple counter of nand-gate master-slave toggle flip-flops, clocked by
#       200,000 alternating words.
# The qel circuits (macro elements and flat) and the word files are those of bench_workloads.
# The Verilog equivalents are written next to them: gate primitives wired as the qel files are;
# the flip-flops' gates are registers that take one time unit and are evaluated only when an
# input changed, as qel's gates are.
#
# Usage: bench/icarus.sh [BUILD_DIR [RUNS]]   (BUILD_DIR defaults to build/test, RUNS to 3;
# each figure is the fastest of RUNS). Needs iverilog (apt-get install iverilog).
set -euo pipefail

build=${1:-build/test}
runs=${2:-3}
cli=$build/app/qel-cli
bench=$build/bench/bench_workloads
for tool in iverilog vvp; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed (apt-get install iverilog)" >&2; exit 2; }
done
[[ -x $cli && -x $bench ]] || { echo "build qel-cli and bench_workloads in $build first" >&2; exit 2; }

dir=${QEL_BENCH_DIR:-$(mktemp -d /tmp/qel-icarus.XXXXXX)}
mkdir -p "$dir"
# One short benchmark run writes every circuit and word file into the folder.
QEL_BENCH_DIR=$dir "$bench" --benchmark_filter='BM_Cli/W:1/engine:0/flat:1' \
  --benchmark_min_time=0.001 > /dev/null 2>&1

cat > "$dir/adder.v" <<'EOF'
module fa(input a, input b, input ci, output s, output co);
  wire t, g, p;
  xor (t, a, b);
  and (g, a, b);
  xor (s, t, ci);
  and (p, t, ci);
  or (co, p, g);
endmodule

module adder #(parameter N = 8) (input [N-1:0] a, input [N-1:0] b, output [N:0] y);
  wire [N:0] c;
  assign c[0] = 1'b0;
  genvar i;
  generate
    for (i = 0; i < N; i = i + 1) begin : bits
      fa f(a[i], b[i], c[i], y[i], c[i+1]);
    end
  endgenerate
  assign y[N] = c[N];
endmodule
EOF

# W1: one line per input word, the word in hex and every input and output bit, TAB-separated.
{
  echo 'module w1;'
  echo '  reg [15:0] x; wire [8:0] y; reg [8:0] rows [0:65535]; integer i, bad;'
  echo '  adder #(8) dut(x[7:0], x[15:8], y);'
  echo '  initial begin'
  echo '    bad = 0;'
  echo '    for (i = 0; i < 65536; i = i + 1) begin x = i; #1 rows[i] = y; end'
  echo '    for (i = 65535; i >= 0; i = i - 1) begin x = i; #1 if (rows[i] !== y) bad = 1; end'
  printf '    for (i = 0; i < 65536; i = i + 1) $display("%%hh'
  for _ in $(seq 16); do printf '\\t%%b'; done
  printf '\\t%%hh'
  for _ in $(seq 9); do printf '\\t%%b'; done
  printf '", i[15:0]'
  for b in $(seq 15 -1 0); do printf ', i[%d]' "$b"; done
  printf ', {7'"'"'b0, rows[i]}'
  for b in $(seq 8 -1 0); do printf ', rows[i][%d]' "$b"; done
  echo ');'
  echo '    if (bad) $display("memory");'
  echo '  end'
  echo 'endmodule'
} > "$dir/w1.v"

cat > "$dir/w2.v" <<EOF
module w2;
  reg [31:0] x; wire [16:0] y; integer fd, n;
  adder #(16) dut(x[15:0], x[31:16], y);
  initial begin
    fd = \$fopen("$dir/w2.words", "r");
    while (!\$feof(fd)) begin
      n = \$fscanf(fd, "%h\n", x);
      #1 \$display("x=%h y=%h", x, y);
    end
  end
endmodule
EOF

cat > "$dir/w3.v" <<EOF
module nand1 #(parameter INIT = 1'b0) (input a, input b, output reg q);
  initial q = INIT;
  always @(a or b) q <= #1 ~(a & b);
endmodule

// Starts at rest with Q LOW (a cross-coupled pair started both LOW would oscillate forever in
// an event simulator, whose gates all take the same time).
module tff(input clk, output q, output nq);
  wire g0, g1, g2, m, nm, g5, g6;
  nand1 #(1) n0(clk, clk, g0);
  nand1 #(1) n1(clk, nq, g1);
  nand1 #(1) n2(clk, q, g2);
  nand1 #(0) n3(g1, nm, m);
  nand1 #(1) n4(g2, m, nm);
  nand1 #(1) n5(g0, m, g5);
  nand1 #(0) n6(g0, nm, g6);
  nand1 #(0) n7(g5, nq, q);
  nand1 #(1) n8(g6, q, nq);
endmodule

module w3;
  reg clk; wire [15:0] q, nq; integer fd, n, w;
  tff t0(clk, q[0], nq[0]);
  genvar i;
  generate
    for (i = 1; i < 16; i = i + 1) begin : bits
      tff t(q[i-1], q[i], nq[i]);
    end
  endgenerate
  initial begin
    clk = 1'b0;
    fd = \$fopen("$dir/w3.words", "r");
    while (!\$feof(fd)) begin
      n = \$fscanf(fd, "%h\n", w);
      clk = w[0];
      #100 \$display("x=%h y=%h", w, q);
    end
  end
endmodule
EOF

for w in w1 w2 w3; do
  iverilog -o "$dir/$w.vvp" "$dir/$w.v" $([[ $w == w3 ]] || echo "$dir/adder.v")
done

# The fastest of `runs` runs of a command, in seconds.
fastest() {
  local best="" t
  for _ in $(seq "$runs"); do
    local start=$(date +%s.%N)
    "$@" > /dev/null
    t=$(echo "$(date +%s.%N) - $start" | bc)
    if [[ -z $best ]] || (( $(echo "$t < $best" | bc) )); then best=$t; fi
  done
  echo "$best"
}

printf '%-4s %-6s %10s %10s %8s\n' work layout qel-cli vvp ratio
row() {
  local w=$1 layout=$2
  shift 2
  local q v
  q=$(fastest "$@")
  v=$(fastest vvp -n "$dir/${w,,}.vvp")
  printf '%-4s %-6s %9.3fs %9.3fs %7.2fx\n' "$w" "$layout" "$q" "$v" "$(echo "$v / $q" | bc -l)"
}
row W1 macro "$cli" table "$dir/w1.qel"
row W1 flat "$cli" table "$dir/w1flat.qel"
row W2 macro sh -c "'$cli' eval '$dir/w2.qel' - < '$dir/w2.words'"
row W2 flat sh -c "'$cli' eval '$dir/w2flat.qel' - < '$dir/w2.words'"
row W3 macro sh -c "'$cli' eval '$dir/w3.qel' - < '$dir/w3.words'"
[[ -n ${QEL_BENCH_DIR:-} ]] || rm -rf "$dir"
