#!/usr/bin/env bash
# Makes the pictures of the help pages (help/pictures/*.png) from the samples with the real
# program: each picture is the main window with a sample loaded and settled, written by the
# program's own picture mode. Run it again when the look of the program changes.
#   scripts/help-pictures.sh [BUILD_DIR]   (default build/release; builds qel there if missing)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-${QEL_BUILD_DIR:-$root/build/release}}"
if [ ! -x "$build/app/qel" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQEL_BUILD_TESTS=OFF -DQEL_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target qel
fi
out="$root/help/pictures"
mkdir -p "$out"
# A private home: the pictures do not depend on this user's configuration.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
# An empty qel.ini: the defaults, and not a first start (which would take the tool bar's
# captions away, while the pages name the buttons by them).
touch -d '2000-01-01' "$home/qel.ini"
picture() {  # NAME [FILE]
  QT_QPA_PLATFORM=offscreen QEL_HOME="$home" QEL_SCREENSHOT="$out/$1.png" \
    "$build/app/qel" ${2:+"$root/samples/$2"} 2>/dev/null
  echo "help/pictures/$1.png"
}
picture empty
picture halfadder halfadder.qel
picture adder4 adder4.qel
picture counter4 counter4.qel
picture shiftreg shiftreg.qel
picture meter meter.qel
picture fulladder2 fulladder2.qel

# The status table window needs a real window: under Xvfb with a window manager, when they are
# there (xvfb-run, openbox, xdotool and ImageMagick's import).
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null &&
  command -v openbox >/dev/null; then
  QEL="$build/app/qel" SAMPLE="$root/samples/halfadder.qel" OUT="$out/statustable.png" HOME_DIR="$home" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
      openbox >/dev/null 2>&1 & sleep 1
      QEL_HOME="$HOME_DIR" QEL_UNATTENDED=1 "$QEL" "$SAMPLE" >/dev/null 2>&1 &
      sleep 2
      xdotool search --sync --name "qel-" windowactivate --sync >/dev/null 2>&1
      xdotool key F3; sleep 1.5
      import -window "$(xdotool getactivewindow)" "$OUT"
      kill %2 2>/dev/null; true'
  echo "help/pictures/statustable.png"
fi
