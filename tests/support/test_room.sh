#!/usr/bin/env bash
# test_room.sh [--bus] ROOMS -- COMMAND...: runs a test the way CTest runs it,
# in a room of its own, a folder ROOMS/PID in the build folder: the test's
# temporary folder (TMPDIR, and GoogleTest's TEST_TMPDIR), its runtime folder
# (XDG_RUNTIME_DIR) and the sockets of the session buses it starts, with the
# configuration they listen there by (bus.conf, TIDEWATCH_TEST_BUS_CONFIG).
# So nothing the test or a program it starts makes lands in the machine's
# temporary folder, even when the run is interrupted or killed. The room goes
# when the run ends; one left by a run that was killed goes at the start of
# the next run of any test. With --bus the command runs on a private session
# bus of its own. TIDEWATCH_TEST_ROOM (and, with --bus,
# TIDEWATCH_TEST_BUS_ADDRESS) tell a test program it has what it needs.
set -euo pipefail
trap 'echo "test_room.sh: line $LINENO failed" >&2' ERR

# Started by dbus-run-session as its bus daemon. The daemon run as root tries
# to raise its file limit, which a container refuses, and says so on every
# run: that line is dropped, its others are kept. The filter must not hold
# the pipe the daemon gives its address on, which dbus-run-session reads to
# its end.
if [[ -n ${TIDEWATCH_TEST_DAEMON:-} ]]; then
  unset TIDEWATCH_TEST_DAEMON
  address=
  for ((i = 1; i <= $#; ++i)); do
    if [[ ${!i} == --print-address=* ]]; then
      address=${!i#*=}
    elif [[ ${!i} == --print-address ]] && ((i < $#)); then
      next=$((i + 1))
      address=${!next}
    fi
  done
  exec dbus-daemon "$@" 2> >(
    [[ -z $address ]] || exec {address}>&-
    exec grep --line-buffered -v 'Failed to set fd limit' >&2
  )
fi

bus=0
if [[ ${1:-} == --bus ]]; then
  bus=1
  shift
fi
if (($# < 3)) || [[ $2 != -- ]]; then
  echo "usage: test_room.sh [--bus] ROOMS -- COMMAND..." >&2
  exit 2
fi
rooms=$1
shift 2

# A socket's path holds at most 107 bytes, and a test's buses may listen a
# few folders down its room (ROOMS/PID/tmp/NAME-XXXXXX/dbus-XXXXXXXXXX). When
# ROOMS is too long a path for that, the rooms go to the machine's temporary
# folder instead, where a room a killed run left stays until the next run.
if ((${#rooms} > 56)); then
  rooms=/tmp/tidewatch-rooms-$(id -u)
fi
# leave ROOM: ends what still runs in the room, every process whose
# environment names it (a program a test started in the background, which an
# interrupted shell script leaves running), and removes the room.
leave() {
  local round found
  for ((round = 0; round < 50; ++round)); do
    # The search itself runs outside the room, or it would find itself.
    mapfile -t found < <(env -u TIDEWATCH_TEST_ROOM grep -lzxF "TIDEWATCH_TEST_ROOM=$1" /proc/[0-9]*/environ 2>/dev/null)
    ((${#found[@]})) || break
    # Asked to end first, so a virtual display takes its lock and socket
    # away; killed after three seconds.
    kill -"$( ((round < 30)) && echo TERM || echo KILL)" "${found[@]//[^0-9]/}" 2>/dev/null || true
    sleep 0.1
  done
  # A test may have left a folder nobody may enter.
  chmod -R u+rwx "$1" 2>/dev/null || true
  rm -rf "$1" 2>/dev/null || true
}

mkdir -p "$rooms"
for old in "$rooms"/*; do
  pid=${old##*/}
  [[ -d $old && $pid =~ ^[0-9]+$ ]] || continue
  # Its run is still going: its launcher, this script, is still there.
  grep -qs test_room "/proc/$pid/cmdline" && continue
  leave "$old"
done
# GoogleTest 1.12 captures a test's output in a file in /tmp, whatever
# TEST_TMPDIR says. One of ours that no process holds open, older than any
# test may run, was left by a killed test.
# Files other tests take away while it looks make find fail; that is no fault.
{ find /tmp -maxdepth 1 -name 'gtest_captured_stream.*' -user "$(id -u)" -mmin +10 2>/dev/null || true; } |
  while IFS= read -r file; do
    [[ -n $(find /proc/[0-9]*/fd -lname "$file" -print -quit 2>/dev/null) ]] || rm -f "$file"
  done

room=$rooms/$$
rm -rf "$room"
# Open to all, as the temporary folder is: a test runs a child as another
# user. The rooms' folder goes when the last room does, so a run ending
# beside this one may take it away just before this room is made in it.
for ((try = 0; try < 10; ++try)); do
  mkdir -p "$rooms" && mkdir -m 755 "$room" 2>/dev/null && break
done
[[ -d $room ]] || {
  echo "test_room.sh: cannot make $room" >&2
  exit 1
}
mkdir -m 1777 "$room/tmp"
mkdir -m 700 "$room/runtime"
trap 'leave "$room"; rmdir "$rooms" 2>/dev/null || true' EXIT

self=$(realpath "${BASH_SOURCE[0]}")
listen=$room
listen=${listen//&/&amp;}
listen=${listen//</&lt;}
listen=${listen//>/&gt;}
while IFS= read -r line; do
  [[ $line == *"<listen>"* ]] && line="  <listen>unix:dir=$listen</listen>"
  printf '%s\n' "$line"
done <"$(dirname "$self")/test-bus.conf" >"$room/bus.conf"

export TIDEWATCH_TEST_ROOM=$room TIDEWATCH_TEST_BUS_CONFIG=$room/bus.conf
export TMPDIR=$room/tmp TEST_TMPDIR=$room/tmp XDG_RUNTIME_DIR=$room/runtime
status=0
if ((bus)); then
  TIDEWATCH_TEST_DAEMON=1 dbus-run-session --config-file="$room/bus.conf" --dbus-daemon="$self" -- \
    bash -c 'unset TIDEWATCH_TEST_DAEMON; export TIDEWATCH_TEST_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS; exec "$@"' \
    bus "$@" || status=$?
else
  "$@" || status=$?
fi
exit "$status"
