#!/usr/bin/env bash
# Sets the shell up on a Debian machine and runs it or its tests.
#
#   ./setup.sh run    install what is missing, build, install into ./out and
#                     start the shell through the outer loop "tarvo"
#   ./setup.sh test   install what is missing, then build and run every test
#                     twice: plainly and with AddressSanitizer and
#                     UndefinedBehaviorSanitizer; then a short run of each fuzz
#                     target under the sanitizers (when clang is there)
#   ./setup.sh lint   install what is missing, check the formatting of every
#                     source (clang-format), build, and run clang-tidy with
#                     the committed .clang-tidy; fails on a finding, saying
#                     what to run to fix it
#   ./setup.sh fuzz [SECONDS]
#                     a longer fuzzing run: each target for SECONDS (default
#                     600), new inputs kept in build-fuzz/fuzz-long, inputs
#                     that break a target in build-fuzz/fuzz-findings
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

# unicode-data is read by the build alone (the text viewer's plain forms).
base_packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev librsvg2-dev unicode-data)
# The tests also run DOS programs in DOSBox (from CD and floppy images they
# make with genisoimage or xorriso and mtools), validate the desktop entry, build
# the Debian package (dpkg-dev and file for its dependency list), check the
# window under a small window manager (evilwm) and its class with xprop
# (x11-utils), build the fuzz targets with
# clang's libFuzzer (clang, libclang-rt-dev); they check the package with
# lintian, the AppStream file with appstreamcli and the manual pages with man,
# and run the window on Wayland under weston (with libdecor's decorations,
# wl-clipboard for the clipboard); the order of names is checked in locales
# that the locales package's data makes (see need_locales); a walk through
# Execute starts xcalc (x11-apps);
# running the shell needs none of them.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick
               dosbox genisoimage xorriso mtools
               desktop-file-utils dpkg-dev file evilwm clang libclang-rt-dev
               lintian appstream man-db weston libdecor-0-plugin-1-cairo wl-clipboard locales
               x11-apps)
test_locales=(en_US.UTF-8 fi_FI.UTF-8)

# Generates the locales named that the system lacks, from the locales
# package's data, as Debian's locale-gen does; a test of a locale that could
# not be made skips and says so.
need_locales() {
  local sudo="" name
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  for name in "$@"; do
    locale -a 2>/dev/null | grep -ix "${name%%.*}.utf8" >/dev/null && continue
    echo "Generating the locale $name"
    $sudo localedef -c -i "${name%%.*}" -f UTF-8 "$name" ||
      echo "Could not generate the locale $name (its tests will be skipped)"
  done
}

# The packages of a list that the machine's package lists know; the tests
# that need one of the others skip and say which is missing.
known_packages() {
  local p
  # Images often come without lists: fetch them before asking.
  if ! apt-cache show cmake >/dev/null 2>&1; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq >&2
  fi
  for p in "$@"; do
    if apt-cache show "$p" >/dev/null 2>&1; then
      echo "$p"
    else
      echo "Not in this machine's package lists: $p (its tests will be skipped)" >&2
    fi
  done
}

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

configure_and_build() {  # dir, extra cmake arguments...
  local dir=$1
  shift
  cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO_WERROR=$werror "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# The fuzz targets need clang++ with its libFuzzer runtime.
have_fuzzer() {
  command -v clang++ >/dev/null 2>&1 &&
    echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer -o /dev/null - >/dev/null 2>&1
}

build_fuzz() {
  configure_and_build build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTARVO_FUZZ=ON -DTARVO_SANITIZE=ON \
    -DTARVO_TESTS=OFF -DTARVO_BENCH=OFF
}

# The sources that follow .clang-format: every C and C++ file of the project.
project_sources() {
  if git -C "$here" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$here" ls-files '*.cpp' '*.h' '*.c'
  else
    find . \( -name 'build*' -o -name out -o -name .git \) -prune -o \
      -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print | sed 's|^\./||'
  fi
}

check_format() {
  local files log wrong
  mapfile -t files < <(project_sources)
  log=$(mktemp)
  if ! clang-format --dry-run -Werror "${files[@]}" 2>"$log"; then
    wrong=$(grep -o '^[^:]*:[0-9]*:[0-9]*: error' "$log" | cut -d: -f1 | sort -u | tr '\n' ' ')
    rm -f "$log"
    echo "These files do not follow .clang-format: $wrong"
    echo "Fix them with: clang-format -i $wrong"
    return 1
  fi
  rm -f "$log"
  echo "Formatting: every source follows .clang-format"
}

# The folders of the project's own sources, which clang-tidy checks.
tidy_folders="platform|tarvolib|desktop|config|textview|tictac|calc|files|tools|tests|bench|fuzz"
globals_check=cppcoreguidelines-avoid-non-const-global-variables
globals_file=.ci/non-const-globals

# clang-tidy over every translation unit of the compile database of build/,
# in parallel. Every bugprone or performance finding (or a file that does not
# compile with clang) fails; the non-const globals are counted against the
# committed count, which may only go down.
run_tidy() {
  local log=build/clang-tidy.log
  local status=0
  run-clang-tidy -quiet -j "$jobs" -p build -extra-arg=-Wno-unknown-warning-option \
    "$here/($tidy_folders)/" >"$log.raw" 2>&1 || status=$?
  sed 's/\x1b\[[0-9;]*m//g' "$log.raw" >"$log"
  rm -f "$log.raw"
  local findings globals allowed
  findings=$(grep -E '^/.*: (warning|error): ' "$log" | grep -v "\[$globals_check\]$" | sort -u || true)
  globals=$( (grep -E "^/.*: warning: .*\[$globals_check\]$" "$log" || true) | sort -u | wc -l)
  allowed=$(grep -v '^#' "$globals_file" | tr -d '[:space:]')
  if [ -n "$findings" ]; then
    echo "clang-tidy findings ($(echo "$findings" | wc -l)):"
    echo "$findings" | sed "s|^$here/|  |"
    echo "Fix each one in its file; to see one with its context, run:"
    echo "  clang-tidy -p build -extra-arg=-Wno-unknown-warning-option FILE"
    echo "(the whole log is in $log)"
    return 1
  fi
  if [ "$status" -ne 0 ] && [ "$globals" -eq 0 ]; then
    echo "clang-tidy did not run through (status $status):"
    tail -n 20 "$log"
    return 1
  fi
  if [ "$globals" -gt "$allowed" ]; then
    echo "Non-const globals: $globals, more than the $allowed that $globals_file allows:"
    grep -E "^/.*: warning: .*\[$globals_check\]$" "$log" | sort -u | sed "s|^$here/|  |"
    echo "Give the new state an owner (a value passed to those who use it) instead of a global."
    return 1
  fi
  if [ "$globals" -lt "$allowed" ]; then
    echo "Non-const globals: $globals, fewer than $allowed: lower the count in $globals_file to $globals."
  fi
  echo "clang-tidy: no findings; $globals non-const globals (at most $allowed)"
}

case "${1:-}" in
  run)
    need_packages "${base_packages[@]}"
    configure_and_build build -DTARVO_TESTS=OFF -DTARVO_BENCH=OFF
    cmake --install build --prefix "$here/out" >/dev/null
    exec "$here/out/bin/tarvo"
    ;;
  test)
    need_packages "${base_packages[@]}"
    need_packages $(known_packages "${test_packages[@]}")
    need_locales "${test_locales[@]}"
    configure_and_build build
    (cd build && ctest --output-on-failure -j "$jobs")
    # The sanitizer build is optimised less and keeps only line tables: it
    # compiles in half the time, and its reports still name file and line.
    configure_and_build build-asan -DTARVO_SANITIZE=ON -DTARVO_BENCH=OFF \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
    (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --output-on-failure -j "$jobs")
    if have_fuzzer; then
      build_fuzz
      (cd build-fuzz && ctest --output-on-failure -j "$jobs")
    else
      echo "clang++ with libFuzzer not found: the fuzz targets are skipped"
    fi
    ;;
  lint)
    need_packages "${base_packages[@]}" clang-format clang-tidy
    need_packages $(known_packages "${test_packages[@]}")
    check_format
    # Built first: some sources include files the build generates.
    configure_and_build build
    run_tidy
    ;;
  fuzz)
    need_packages "${base_packages[@]}" clang libclang-rt-dev
    build_fuzz
    seconds=${2:-600}
    for target in build-fuzz/fuzz/fuzz_*; do
      [ -f "$target" ] && [ -x "$target" ] || continue
      name=${target##*/fuzz_}
      mkdir -p "build-fuzz/fuzz-long/$name" build-fuzz/fuzz-findings
      echo "Fuzzing $name for $seconds s"
      "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="build-fuzz/fuzz-findings/$name-" \
        "build-fuzz/fuzz-long/$name" "build-fuzz/fuzz-corpus/$name" ||
        echo "$name: an input broke the target; it is in build-fuzz/fuzz-findings"
    done
    ;;
  *)
    echo "usage: ./setup.sh run | ./setup.sh test | ./setup.sh lint | ./setup.sh fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
