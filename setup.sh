#!/usr/bin/env bash
# Sets the shell up on a Debian machine and runs it or its tests.
#
#   ./setup.sh run    install what is missing, build, install into ./out and
#                     start the shell through the outer loop "tarvo"
#   ./setup.sh test   install what is missing, then build and run every test
#                     twice: plainly and with AddressSanitizer and
#                     UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")"
here=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)

need_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

base_packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev)
# The tests also run DOS programs in DOSBox, validate the desktop entry, build
# the Debian package (dpkg-dev and file for its dependency list) and check the
# window under a small window manager (evilwm); running the shell needs none
# of them.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool imagemagick
               dosbox desktop-file-utils dpkg-dev file evilwm)

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

configure_and_build() {  # dir, extra cmake arguments...
  local dir=$1
  shift
  cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO_WERROR=$werror "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
  run)
    need_packages "${base_packages[@]}"
    configure_and_build build -DTARVO_TESTS=OFF -DTARVO_BENCH=OFF
    cmake --install build --prefix "$here/out" >/dev/null
    exec "$here/out/bin/tarvo"
    ;;
  test)
    need_packages "${base_packages[@]}" "${test_packages[@]}"
    configure_and_build build
    (cd build && ctest --output-on-failure -j "$jobs")
    configure_and_build build-asan -DTARVO_SANITIZE=ON -DTARVO_BENCH=OFF
    (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --output-on-failure -j "$jobs")
    ;;
  *)
    echo "usage: ./setup.sh run | ./setup.sh test" >&2
    exit 2
    ;;
esac
