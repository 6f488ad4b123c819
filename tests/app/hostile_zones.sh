#!/usr/bin/env bash
# The real program with a hostile zone named by TZ, and by TZDIR with an
# identifier: a folder, a FIFO, endless devices, a huge sparse file, a file of
# a million transitions, counts past a file's end, a symlink loop, files
# refused for what they hold (2,500 transitions, a 27 hour offset, transitions
# out of order, a cut rule at the end), and a name with no file. Each run starts, says which file it
# does not use, prints the whole report of a TZ=UTC run, keeps its memory near
# a plain run's and ends cleanly on SIGTERM; one that does not is killed after
# a grace period. The runs go a few at a time, each on its own session bus.
set -u
program=$1
command -v dbus-run-session > /dev/null || { echo "dbus-run-session is not installed"; exit 77; }

# The room CTest runs it in (tests/support/test_room.sh) holds its folders and its buses' sockets.
[[ -n ${TIDEWATCH_TEST_BUS_CONFIG:-} ]] || { echo "Run it with: bash scripts/run_test.sh hostile_zones" >&2; exit 2; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
zones=$folder/zones
mkdir -p "$zones/Area/Folder"
mkfifo "$zones/Area/Fifo"
ln -s /dev/zero "$zones/Area/Zero"
ln -s /dev/urandom "$zones/Area/Noise"
truncate -s 1G "$zones/Area/Sparse"
ln -s Loop "$zones/Area/Loop"
# Version-1 files: a million real transitions, a header claiming 1,500 over
# ten, 2,500 transitions, a 27 hour offset and two transitions swapped; and
# London's file cut inside the rule at its end.
python3 - "$zones/Area" "${TZDIR:-/usr/share/zoneinfo}/Europe/London" << 'EOF'
import struct, sys
def tzif(count, claimed, offset=3600, swapped=False):
    head = b"TZif" + bytes(16) + struct.pack(">6l", 0, 0, 0, claimed, 2, 8)
    times = [946684800 + 60 * i for i in range(count)]
    if swapped:
        times[0], times[1] = times[1], times[0]
    kinds = bytes(i % 2 for i in range(count))
    return (head + b"".join(struct.pack(">l", t) for t in times) + kinds + struct.pack(">lBB", 0, 0, 0)
            + struct.pack(">lBB", offset, 1, 4) + b"AAA\0BBB\0")
area = sys.argv[1]
files = {"Million": tzif(1000000, 1000000), "PastTheEnd": tzif(10, 1500), "Many": tzif(2500, 2500),
         "Offset": tzif(2, 2, 27 * 3600), "Unordered": tzif(3, 3, swapped=True),
         "Cut": open(sys.argv[2], "rb").read()[:-4]}
for name, data in files.items():
    open(area + "/" + name, "wb").write(data)
EOF

# run NAME [VAR=VALUE ...]: the program in the background with that
# environment, its own folders and session bus; NAME/out, err, peak and status.
run() {
  local dir=$folder/runs/$1
  shift
  mkdir -p "$dir"/config "$dir"/data "$dir"/cache "$dir"/runtime
  chmod 700 "$dir/runtime"
  env XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" XDG_CACHE_HOME="$dir/cache" \
    XDG_RUNTIME_DIR="$dir/runtime" QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES=tidewatch.startup.info=true "$@" \
    dbus-run-session --config-file="$TIDEWATCH_TEST_BUS_CONFIG" -- bash -c '
      "$1" > "$2/out" 2> "$2/err" &
      pid=$!
      # Until the report for the place is painted, the last thing a start
      # does (standard output waits in its buffer), within two minutes on a
      # loaded machine.
      for _ in $(seq 1200); do
        grep -q "column painted: .*, for the place" "$2/err" 2> /dev/null && break
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
      done
      if ! kill -0 "$pid" 2> /dev/null; then
        wait "$pid"
        echo "ended early with status $?" > "$2/status"
        exit 0
      fi
      awk "/^VmHWM:/ { print \$2 }" "/proc/$pid/status" > "$2/peak"
      kill -TERM "$pid"
      # A program stuck where SIGTERM does not reach it is killed after a grace period.
      for _ in $(seq 100); do
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
      done
      if kill -0 "$pid" 2> /dev/null; then
        kill -KILL "$pid"
        echo "did not stop on SIGTERM and was killed" > "$2/killed"
      fi
      wait "$pid"
      echo "$?" > "$2/status"
    ' run "$program" "$dir" 2> /dev/null &
}

run control TZ=UTC
names=(Folder Fifo Zero Noise Sparse Million PastTheEnd Loop Many Offset Unordered Cut Missing)
for i in "${!names[@]}"; do
  run "path-${names[i]}" TZ="$zones/Area/${names[i]}"
  run "id-${names[i]}" TZDIR="$zones" TZ="Area/${names[i]}"
  # Eight at a time, so a loaded machine paints each within its bound.
  if (((i + 1) % 4 == 0)); then wait; fi
done
wait

failed=0
fail() { echo "FAIL: $*"; failed=1; }
control=$folder/runs/control
[[ $(cat "$control/status" 2> /dev/null) == 0 ]] || fail "the plain run ended with $(cat "$control/status" 2> /dev/null)"
# The whole report; the moon's azimuth now, a bare number, moves with the clock between runs.
# The line on notifications comes when the bus answers, before or after the
# run is asked to leave at its paint for the place: it is no part of the report.
report() {
  sed -E -e 's/^-?[0-9]+(\.[0-9]+)?$/(azimuth now)/' -e '/^no notification server on the session bus$/d' "$1/out"
}
grep -qE '^In a .* period' "$control/out" || fail "the plain run printed no report"
control_peak=$(cat "$control/peak" 2> /dev/null || echo 0)
for name in "${names[@]}"; do
  for kind in path id; do
    dir=$folder/runs/$kind-$name
    what="TZ as $kind, $name"
    status=$(cat "$dir/status" 2> /dev/null || echo "no status")
    [[ $status == 0 ]] || fail "$what: after SIGTERM the status is $status, not 0 $(cat "$dir/killed" 2> /dev/null)"
    if [[ $(report "$dir") != "$(report "$control")" ]]; then
      fail "$what: the report is not the plain run's"
      diff <(report "$control") <(report "$dir") | head -n 6
    fi
    grep -q "^Time zone: not using .*/Area/$name: " "$dir/err" || fail "$what: nothing said of the file"
    peak=$(cat "$dir/peak" 2> /dev/null || echo 0)
    ((peak < control_peak + 65536)) || fail "$what: peak memory $peak kB against $control_peak kB"
  done
done
if ((failed)); then
  for dir in "$folder"/runs/*; do
    echo "--- $(basename "$dir"): status $(cat "$dir/status" 2> /dev/null), peak $(cat "$dir/peak" 2> /dev/null) kB"
    head -n 5 "$dir/err"
  done
  exit 1
fi
echo "${#names[@]} hostile zones by path and by identifier: each started, told, reported as TZ=UTC does and ended cleanly"
