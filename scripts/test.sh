#!/usr/bin/env bash
# Installs what is missing, builds every test program (no benchmarks) and runs
# each once; a failing program shows its failing cases with their messages.
# BUILD_DIR, BUILD_TYPE and CMAKE_ARGS (e.g. -DTIDEWATCH_SANITIZE=ON) may be set
# by the caller.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh program tests
build=${BUILD_DIR:-build}
source scripts/configure.sh
# shellcheck disable=SC2086 # CMAKE_ARGS holds several words
configure "$build" ${CMAKE_ARGS:-}
# A folder configured by hand without the tests fails here, before the build,
# not passes with none.
listed=$(ctest --test-dir "$build" -N 2>/dev/null || true)
if ! grep -q '^Total Tests: [1-9]' <<<"$listed"; then
  echo "No tests were found in $build: it was configured without them (BUILD_TESTING is OFF)." >&2
  exit 1
fi
ninja -C "$build"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)" --timeout 600
