#!/bin/bash
# Counts the work the settling rules ask of W1 (the words of an 8-bit adder of full adders
# counting up, as its status table starts) and W2 (random words through a 16-bit adder), each
# built of macro elements and laid out flat, whatever engine runs it: per word, the
# passes of its settle and the level changes an observer sees between one pass and the next
# (from `qel-cli trace --all-levels --passes`), split into gate outputs and clamps of circuit
# panels (the adder's own and, with macro elements, those of every full adder).
#
# Engine speed is best compared per unit of this work: the macro build settles in fewer
# passes, but every pass changes more levels, as its full adders' clamps change too.
#
# Usage: bench/work-per-vector.sh [BUILD_DIR [WORDS]]   (build/test and the first 2,000 words;
# W1 has at most 65,536)
set -euo pipefail

build=${1:-build/test}
count=${2:-2000}
cli=$build/app/qel-cli
bench=$build/bench/bench_workloads
[[ -x $cli && -x $bench ]] || { echo "build qel-cli and bench_workloads in $build first" >&2; exit 2; }

if [[ -n ${QEL_BENCH_DIR:-} ]]; then
  dir=$QEL_BENCH_DIR
  mkdir -p "$dir"
else
  dir=$(mktemp -d /tmp/qel-work.XXXXXX)
  trap 'rm -rf "$dir"' EXIT
fi
# One short benchmark run writes every circuit and word file into the folder.
QEL_BENCH_DIR=$dir "$bench" --benchmark_filter='BM_Cli/W:1/engine:0/flat:1' \
  --benchmark_min_time=0.001 > /dev/null 2>&1
mapfile -t w1words < <(awk -v n="$count" 'BEGIN { for (i = 0; i < n && i < 65536; ++i) printf "%X\n", i }')
mapfile -t w2words < <(head -n "$count" "$dir/w2.words")

printf '%-10s %8s %12s %12s %12s\n' circuit passes gate-outputs panel-clamps all
for name in w1 w1flat w2 w2flat; do
  if [[ $name == w1* ]]; then words=("${w1words[@]}"); else words=("${w2words[@]}"); fi
  count=${#words[@]}
  passes=$("$cli" eval "$dir/$name.qel" "${words[@]}" |
    awk 'NR > 1 { sub("passes=", "", $3); n += $3 } END { print n }')
  # Changes after the first dump; panel clamps are named x<N> and y<N>, gates by element.
  "$cli" trace "$dir/$name.qel" --all-levels --passes "${words[@]}" |
    awk -v words="$count" -v passes="$passes" -v name="$name" '
      /^\$var/ { var[$4] = $5 }
      /^\$dumpvars/ { dump = 1; next }
      /^\$end/ && dump { dump = 0; next }
      /^#/ { started = 1; next }
      started && !dump && /^[01]/ {
        if (var[substr($0, 2)] ~ /^[xy][0-9]+$/) panel++; else gate++
      }
      END {
        printf "%-10s %8.1f %12.1f %12.1f %12.1f\n", name, passes / words, gate / words,
          panel / words, (gate + panel) / words
      }'
done
