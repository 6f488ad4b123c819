#!/usr/bin/env bash
# test_room_test.sh BUILD SERVICES_TESTS SETTINGS_TESTS TIDEWATCH ACCESSIBILITY_BUS:
# every test CTest runs, runs in a room of its own in the build folder
# (tests/support/test_room.sh); a run interrupted as Ctrl-C interrupts it, or
# killed, leaves nothing in the temporary folder, and the next run takes away
# what a killed one left in the build folder; a test program started by hand
# without its room says so and fails; one case runs by hand with
# scripts/run_test.sh.
set -uo pipefail
# The test programs this check runs are its own, not the run's: no report
# file or filter the run was given.
unset GTEST_OUTPUT GTEST_FILTER
build=$(realpath "$1") services=$2 settings=$3 program=$4 reader=$5
source=$(realpath "$(dirname "$0")/../..")
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# Every test CTest runs, in a room in this build folder, asked through a
# folder of its own so the log of the run this check belongs to stays.
asking=$(mktemp -d)
echo "subdirs(\"$build\")" >"$asking/CTestTestfile.cmake"
ctest --test-dir "$asking" --show-only=json-v1 >"$asking/tests.json" || fail "CTest cannot list the tests"
python3 - "$asking/tests.json" "$source/tests/support/test_room.sh" "$build/rooms" <<'PY' || failed=1
import json, sys
tests = json.load(open(sys.argv[1]))["tests"]
for test in tests:
    command = [arg for arg in test["command"][1:] if arg != "--bus"]
    if command[:3] != [sys.argv[2], sys.argv[3], "--"]:
        print(f"FAIL: {test['name']} does not run in a room: {' '.join(test['command'])}")
        sys.exit(1)
PY
rm -rf "$asking"

# Started by hand, with none of what the room gives: one line, and a failure, not an abort.
hand=(env -u TIDEWATCH_TEST_ROOM -u TIDEWATCH_TEST_BUS_ADDRESS -u TIDEWATCH_TEST_BUS_CONFIG)
for case in "$services|services_tests needs a private session bus and temporary and runtime folders" \
  "$settings|settings_tests needs temporary and runtime folders"; do
  path=${case%%|*} want=${case#*|}
  said=$("${hand[@]}" "$path" --gtest_filter='*' 2>&1)
  status=$?
  ((status == 2)) || fail "$(basename "$path") by hand ended with $status, not 2: $said"
  [[ $said == "$want of its own in the build folder, which CTest gives it: run it with ctest, or one case with bash scripts/run_test.sh $(basename "$path") 'Suite.Case'" ]] ||
    fail "$(basename "$path") by hand said: $said"
  "${hand[@]}" "$path" --gtest_list_tests >/dev/null 2>&1 || fail "$(basename "$path") cannot list its tests by hand"
done

# One case by hand, as the README says.
case=Ways/DiskFillsUp.TheTimerKeepsItsOldUnitAndIsSetOnceThereIsRoom/Seam
said=$(BUILD_DIR=$build bash "$source/scripts/run_test.sh" services_tests "$case" 2>&1)
status=$?
((status == 0)) || fail "run_test.sh services_tests $case ended with $status: $said"
grep -qF "[       OK ] $case (" <<<"$said" || fail "run_test.sh did not run $case: $said"
grep -qxF "[  PASSED  ] 1 test." <<<"$said" || fail "run_test.sh ran more or less than the one case: $said"

# interrupted ROOMS: runs the four kinds of test that make things in the
# temporary folder (a private bus, a widget test program's folders, a virtual
# display, a bus of a script's own) each as CTest would, and interrupts each
# as Ctrl-C does, once all have made them; then kills a test program. Run in
# a temporary folder of its own, where anything left shows (holding only the
# checkout and the build folder when they lie in the machine's, as a CI
# service's clone may), and a network of its own, so the virtual display's
# number is free.
interrupted() {
  local rooms=$1 jobs=() job waited top kept=()
  for top in "$source" "$build"; do
    [[ $top == /tmp/* ]] && top=${top#/tmp/} && kept+=("${top%%/*}")
  done
  if ! mount -t tmpfs tmpfs /mnt || ! mkdir -m 1777 /mnt/.X11-unix; then
    echo "FAIL: no temporary folder of its own could be mounted"
    return
  fi
  for top in "${kept[@]}"; do
    mkdir -p "/mnt/$top" && mount --bind "/tmp/$top" "/mnt/$top"
  done
  mount --move /mnt /tmp || echo "FAIL: no temporary folder of its own could be mounted"
  # Each job in a process group of its own, which takes Ctrl-C's signal.
  set -m
  bash "$source/tests/support/test_room.sh" --bus "$rooms" -- "$services" >/dev/null 2>&1 &
  jobs+=($!)
  bash "$source/tests/support/test_room.sh" "$rooms" -- "$settings" >/dev/null 2>&1 &
  jobs+=($!)
  bash "$source/tests/support/test_room.sh" "$rooms" -- bash "$source/tests/app/window_smoke.sh" "$program" \
    >/dev/null 2>&1 &
  jobs+=($!)
  bash "$source/tests/support/test_room.sh" "$rooms" -- bash "$source/tests/app/accessibility_bus.sh" "$reader" \
    >/dev/null 2>&1 &
  jobs+=($!)
  # Until each kind is there, in the rooms.
  for ((waited = 0; waited < 600; ++waited)); do
    [[ -n $(find "$rooms" -name 'dbus-*' -type s -print -quit 2>/dev/null) &&
      -n $(find "$rooms" -name 'widget_tests-*' -print -quit 2>/dev/null) &&
      -n $(find "$rooms" -name 'xvfb-run.*' -print -quit 2>/dev/null) ]] && break
    sleep 0.1
  done
  ((waited < 600)) || echo "FAIL: the tests made no bus socket, folder or virtual display's folder in their rooms"
  for job in "${jobs[@]}"; do kill -INT -- "-$job" 2>/dev/null; done
  wait
  # A test program killed, as a timeout kills it.
  bash "$source/tests/support/test_room.sh" "$rooms" -- "$settings" >/dev/null 2>&1 &
  job=$!
  for ((waited = 0; waited < 600; ++waited)); do
    [[ -n $(find "$rooms" -name 'widget_tests-*' -print -quit 2>/dev/null) ]] && break
    sleep 0.1
  done
  kill -KILL -- "-$job"
  wait
  set +m
  [[ -n $(find "$rooms" -mindepth 1 -maxdepth 1 -print -quit) ]] || echo "FAIL: the killed run's room went with it"
  grep -lzF "TIDEWATCH_TEST_ROOM=$rooms/" /proc/[0-9]*/environ 2>/dev/null | while IFS= read -r environ; do
    echo "FAIL: still running: $(tr '\0' ' ' <"${environ%/environ}/cmdline" 2>/dev/null)"
  done
  # GoogleTest 1.12 writes what a test captures to /tmp whatever TEST_TMPDIR
  # says: the next run takes a capture a killed test left once no test that
  # may still be running can be reading it.
  find /tmp -maxdepth 1 -name 'gtest_captured_stream.*' -exec touch -d '-11 minutes' {} +
  # The next run takes the killed run's room away.
  bash "$source/tests/support/test_room.sh" "$rooms" -- true
  find "$rooms" -mindepth 1 -maxdepth 1 -printf 'FAIL: left in the rooms after the next run: %p\n' 2>/dev/null
  local keep=(-not -path /tmp/.X11-unix)
  for top in "${kept[@]}"; do keep+=(-not -path "/tmp/$top" -not -path "/tmp/$top/*"); done
  find /tmp -mindepth 1 -maxdepth 1 "${keep[@]}" -printf 'FAIL: left in the temporary folder: %p\n'
  find /tmp/.X11-unix -mindepth 1 -printf 'FAIL: left in the temporary folder: %p\n'
}
rooms=$build/rooms/check-$$
trap 'rm -rf "$rooms"' EXIT
mkdir -p "$rooms"
if ((EUID != 0)) || [[ ! -d /mnt ]] || ! unshare --mount --net --propagation private true 2>/dev/null; then
  echo "Without a temporary folder of its own (unshare, as root) the interrupted runs are not checked"
elif ((${#rooms} > 56)); then
  echo "$rooms is too long a path for the rooms' sockets: the interrupted runs are not checked"
else
  export -f interrupted
  export source build services settings program reader
  # Standard error holds the shell's notes on its jobs.
  said=$(unshare --mount --net --propagation private bash -c 'interrupted "$1"' check "$rooms" 2>/dev/null)
  [[ -z $said ]] || {
    echo "$said"
    failed=1
  }
fi

((failed)) && exit 1
echo "Each test runs in a room of its own; interrupted or killed, they leave nothing in the temporary folder; by hand, a program without its room says so, and run_test.sh runs one case"
