#!/usr/bin/env bash
# The real program with a hostile zone named by TZ, and by TZDIR with an
# identifier: a folder, a FIFO, endless devices, a huge sparse file, a file of
# a million transitions, counts past a file's end and a symlink loop. Each run
# starts, says which file it does not use, prints the report of TZ=UTC (as the
# C library reads such a TZ), keeps its memory near a plain run's and ends
# cleanly on SIGTERM. The runs go side by side, each on its own session bus.
set -u
program=$1
command -v dbus-run-session > /dev/null || { echo "dbus-run-session is not installed"; exit 77; }

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
zones=$folder/zones
mkdir -p "$zones/Area/Folder"
mkfifo "$zones/Area/Fifo"
ln -s /dev/zero "$zones/Area/Zero"
ln -s /dev/urandom "$zones/Area/Noise"
truncate -s 1G "$zones/Area/Sparse"
ln -s Loop "$zones/Area/Loop"
# Version-1 files: a million real transitions, and a header claiming 1,500 over ten.
python3 - "$zones/Area/Million" "$zones/Area/PastTheEnd" << 'EOF'
import struct, sys
def tzif(count, claimed):
    head = b"TZif" + bytes(16) + struct.pack(">6l", 0, 0, 0, claimed, 2, 8)
    times = b"".join(struct.pack(">l", 946684800 + 60 * i) for i in range(count))
    kinds = bytes(i % 2 for i in range(count))
    return head + times + kinds + struct.pack(">lBB", 0, 0, 0) + struct.pack(">lBB", 3600, 1, 4) + b"AAA\0BBB\0"
open(sys.argv[1], "wb").write(tzif(1000000, 1000000))
open(sys.argv[2], "wb").write(tzif(10, 1500))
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
    dbus-run-session -- bash -c '
      "$1" > "$2/out" 2> "$2/err" &
      pid=$!
      # Until the report is painted (standard output waits in its buffer),
      # within two minutes on a loaded machine.
      for _ in $(seq 1200); do
        grep -q "column painted: report" "$2/err" 2> /dev/null && break
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
      done
      sleep 1
      if ! kill -0 "$pid" 2> /dev/null; then
        wait "$pid"
        echo "ended early with status $?" > "$2/status"
        exit 0
      fi
      awk "/^VmHWM:/ { print \$2 }" "/proc/$pid/status" > "$2/peak"
      kill -TERM "$pid"
      wait "$pid"
      echo "$?" > "$2/status"
    ' run "$program" "$dir" 2> /dev/null &
}

run control TZ=UTC
names=(Folder Fifo Zero Noise Sparse Million PastTheEnd Loop)
for name in "${names[@]}"; do
  run "path-$name" TZ="$zones/Area/$name"
  run "id-$name" TZDIR="$zones" TZ="Area/$name"
done
wait

failed=0
fail() { echo "FAIL: $*"; failed=1; }
control=$folder/runs/control
[[ $(cat "$control/status" 2> /dev/null) == 0 ]] || fail "the plain run ended with $(cat "$control/status" 2> /dev/null)"
report() { grep -E '^In a .* period' "$1/out"; }
[[ -n $(report "$control") ]] || fail "the plain run printed no report"
control_peak=$(cat "$control/peak" 2> /dev/null || echo 0)
for name in "${names[@]}"; do
  for kind in path id; do
    dir=$folder/runs/$kind-$name
    what="TZ as $kind, $name"
    status=$(cat "$dir/status" 2> /dev/null || echo "no status")
    [[ $status == 0 ]] || fail "$what: after SIGTERM the status is $status, not 0"
    [[ -n $(report "$dir") && $(report "$dir") == "$(report "$control")" ]] ||
      fail "$what: the report is not the plain run's"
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
echo "${#names[@]} hostile zones by path and by identifier: each started, told, reported as UTC and ended cleanly"
