#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
if [[ -x "$build/app/tidewatch" ]]; then
  exec "$build/app/tidewatch" "$@"
else
  echo "The desktop program is not built yet: the libraries and their tests are (scripts/test.sh runs them)."
fi
