#!/usr/bin/env bash
# Installs the Debian packages qel needs to build and test, when they are missing.
set -euo pipefail
# qt6-base-dev brings Qt Widgets, PrintSupport and QTest for the desktop program, qt6-svg-dev
# the SVG writer of `qel-cli print`; libgl1-mesa-dev is what
# CMake's Qt6 package asks for; xvfb and xauth let scripts and people take screenshots of a real
# window on a machine without a display; groff-base checks the manual pages.
packages=(cmake g++ make ccache clang-format libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev libgl1-mesa-dev xvfb xauth groff-base)
# `scripts/test --sanitize` builds with clang, whose sanitizer and libFuzzer runtimes come apart.
[ "${1:-}" = "--sanitize" ] && packages+=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
