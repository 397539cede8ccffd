#!/usr/bin/env bash
# Records what qel does with every bundled sample, so two builds can be compared byte for byte:
# the file "Save as" writes, qel-cli's eval (both engines), table, info, print (SVG and PNG),
# trace and test output, and a picture of the window (offscreen, and in a real X window when
# xvfb-run is present).
#
#   scripts/behaviour-snapshot.sh BUILD OUT        record into folder OUT
#   diff -r OUT1 OUT2                              compare two records
#
# BUILD is a build folder holding app/qel-cli (and app/qel for the pictures). The samples are
# copied to one fixed work folder and given one fixed date, so paths and file dates in the output
# are the same for every build and checkout. Dates that a run writes (the VCD header) are blanked.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -eq 2 ] || { echo "usage: $0 BUILD OUT" >&2; exit 1; }
build="$(cd "$1" && pwd)"
out="$(mkdir -p "$2" && cd "$2" && pwd)"
cli="$build/app/qel-cli"
gui="$build/app/qel"
[ -x "$cli" ] || { echo "$cli is missing; build the qel-cli target first" >&2; exit 1; }
work="${TMPDIR:-/tmp}/qel-behaviour-work"
rm -rf "$work" && mkdir -p "$work" && cp "$root"/samples/* "$work"/
touch -d '2024-05-06 07:08:09' "$work"/*
cd "$work" || exit 1
export QEL_HOME="$work/.home" QEL_UNATTENDED=1 QEL_RANDOM_SEED=7

# Input words for eval and trace: every word of a small circuit, a few patterns otherwise.
words_for() {
  case "$1" in
    counter4 | shiftreg | random) echo 1 0 1 0 1 0 2 0 1 0 1 ;;
    ram) echo 12AB 212AB 112AB 312AB 5 105 305 ;;
    adder8) echo 0 1 FF FF00 FFFF 64C8 8080 1234 ;;
    adder4) echo 0 1 F F0 FF 100 1FF 153 ;;
    *) echo 0 1 2 3 4 5 6 7 0 ;;
  esac
}

run() { # NAME COMMAND...: stdout, stderr and exit code into OUT/NAME.*
  local name="$1"
  shift
  "$@" >"$out/$name.out" 2>"$out/$name.err"
  echo $? >"$out/$name.rc"
}

for f in *.qel; do
  s="${f%.qel}"
  w="$(words_for "$s")"
  # shellcheck disable=SC2086
  run "$s.eval" "$cli" eval "$f" $w
  # shellcheck disable=SC2086
  QEL_REFERENCE_ENGINE=1 run "$s.eval-reference" "$cli" eval "$f" $w
  run "$s.table" "$cli" table "$f"
  run "$s.info" "$cli" info "$f"
  run "$s.resave" "$cli" resave "$f" "$work/resaved.qel"
  cp "$work/resaved.qel" "$out/$s.resaved.qel" 2>/dev/null
  rm -f "$work/resaved.qel"
  run "$s.print-svg" "$cli" print "$f" "$work/page.svg"
  cp "$work/page.svg" "$out/$s.page.svg" 2>/dev/null
  run "$s.print-png" "$cli" print "$f" "$work/page.png"
  cp "$work/page.png" "$out/$s.page.png" 2>/dev/null
  rm -f "$work/page.svg" "$work/page.png"
  # shellcheck disable=SC2086
  run "$s.trace" "$cli" trace "$f" --all-levels --passes $w
  sed -i '/^\$date/,/^\$end/{/^\$date/!{/^\$end/!d}}' "$out/$s.trace.out"
  if [ -x "$gui" ]; then
    QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT="$out/$s.window-offscreen.png" "$gui" "$f" \
      >"$out/$s.window-offscreen.log" 2>&1
    if command -v xvfb-run >/dev/null; then
      xvfb-run -a -s "-screen 0 1280x1024x24" env QEL_SCREENSHOT="$out/$s.window-x11.png" \
        "$gui" "$f" >"$out/$s.window-x11.log" 2>&1
    fi
  fi
done
printf 'a b ci | s co\n0 0 0 | 0 0\n1 1 1 | 1 1\n1 0 0 | 0 1\n' >"$work/fa.vectors"
run "fulladder.test" "$cli" test fulladder.qel "$work/fa.vectors"
run "demo" "$cli" demo
rm -rf "$work"
echo "recorded $(find "$out" -type f | wc -l) files in $out"
