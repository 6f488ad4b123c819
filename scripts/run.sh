#!/usr/bin/env bash
# Installs what is missing, builds the program and its reminder companion (no
# tests, no benchmarks) and starts it. Arguments go to the program.
# BUILD_DIR, BUILD_TYPE and CMAKE_ARGS may be set by the caller.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
# Asked only for help or the version, the program needs no display and no
# bus. Help needs no build either: it says what this script does, then what
# the program takes when it is built.
asks=$#
for argument in "$@"; do
  [[ $argument == -h || $argument == --help || $argument == -v || $argument == --version ]] || asks=0
done
if ((asks)) && [[ " $* " == *" -h "* || " $* " == *" --help "* ]]; then
  echo "Usage: bash scripts/run.sh [ARGUMENTS]: builds the program in ${build}/ (BUILD_DIR), after installing"
  echo "the packages it needs, and starts it with ARGUMENTS; on a virtual display when there is none."
  [[ -x $build/bin/tidewatch ]] && exec "$build/bin/tidewatch" "$@"
  exit 0
fi
bash scripts/deps.sh program
source scripts/configure.sh
# Without the tests' packages the folder is configured without the tests,
# which would need GoogleTest; test.sh configures it afresh with them.
testing=()
bash scripts/deps.sh --check tests || testing=(-DBUILD_TESTING=OFF)
# shellcheck disable=SC2086 # CMAKE_ARGS holds several words
configure "$build" "${testing[@]}" ${CMAKE_ARGS:-}
ninja -C "$build" --quiet tidewatch tidewatch-reminders

program=("$build/bin/tidewatch" "$@")
((!asks)) || exec "${program[@]}"
if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
  program=(dbus-run-session -- "${program[@]}")
fi
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): running on a virtual one with xvfb-run."
  program=(xvfb-run --auto-servernum "${program[@]}")
fi
exec "${program[@]}"
