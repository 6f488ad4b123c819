#!/usr/bin/env bash
# Runs the accessibility bus test on a virtual display with a private session
# bus and the desktop's accessibility bus started on it, with Qt's bridge to
# that bus on though no screen reader runs. Own config, data and runtime
# folders.
set -u
program=$1
for tool in dbus-run-session xvfb-run /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2> /dev/null || { echo "python3-pyatspi is not installed"; exit 77; }

# The room CTest runs it in (tests/support/test_room.sh) holds its folders and its buses' sockets.
[[ -n ${TIDEWATCH_TEST_BUS_CONFIG:-} ]] || { echo "Run it with: bash scripts/run_test.sh accessibility_bus" >&2; exit 2; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder"/runtime
chmod 700 "$folder/runtime"
export XDG_RUNTIME_DIR=$folder/runtime QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The launcher starts the accessibility bus and, on demand, the registry.
# Not exec'd: the trap removes the folder once the run is over.
dbus-run-session --config-file="$TIDEWATCH_TEST_BUS_CONFIG" -- xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately 2> /dev/null &
  launcher=$!
  "$0" --gtest_brief=1
  status=$?
  kill "$launcher"
  exit "$status"
' "$program" 2> >(grep -v "Failed to set fd limit" >&2)
