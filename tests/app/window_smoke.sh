#!/usr/bin/env bash
# The real program, started offscreen on a private session bus with its own
# config, data and runtime folders: it keeps running until it has painted the
# report for the place, prints the report's console lines, writes its
# preferences, warns about nothing it draws, and leaves cleanly on SIGTERM.
set -u
program=$1
command -v dbus-run-session > /dev/null || { echo "dbus-run-session is not installed"; exit 77; }

# The room CTest runs it in (tests/support/test_room.sh) holds its folders and its buses' sockets.
[[ -n ${TIDEWATCH_TEST_BUS_CONFIG:-} ]] || { echo "Run it with: bash scripts/run_test.sh window_smoke" >&2; exit 2; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder"/config "$folder"/data "$folder"/cache "$folder"/runtime
chmod 700 "$folder/runtime"
export XDG_CONFIG_HOME=$folder/config XDG_DATA_HOME=$folder/data XDG_CACHE_HOME=$folder/cache
export XDG_RUNTIME_DIR=$folder/runtime QT_QPA_PLATFORM=offscreen

# The program says when its column is painted with the report for the place;
# it is asked to leave then, or when a busy machine took far too long.
export QT_LOGGING_RULES=tidewatch.startup.info=true
dbus-run-session --config-file="$TIDEWATCH_TEST_BUS_CONFIG" -- bash -c '
  "$1" > "$2/out" 2> "$2/err" &
  pid=$!
  for ((waited = 0; waited < 900; ++waited)); do
    grep -q "column painted: .*, for the place" "$2/err" && break
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  if ! kill -0 "$pid" 2> /dev/null; then
    wait "$pid"
    echo "ended early with status $?" > "$2/status"
    exit 0
  fi
  kill -TERM "$pid"
  wait "$pid"
  echo "$?" > "$2/status"
' smoke "$program" "$folder" 2> /dev/null

failed=0
fail() { echo "FAIL: $*"; failed=1; }
status=$(cat "$folder/status" 2> /dev/null || echo "no status")
[[ $status == 0 ]] || fail "after SIGTERM the status is $status, not 0"
grep -Eq '^(Location data: default|Your current location is:)' "$folder/out" || fail "no place line on standard output"
grep -Eq '^In a .* period ' "$folder/out" || fail "no report line on standard output"
grep -q "column painted: .*, for the place" "$folder/err" || fail "the report for the place was not painted"
prefs=$folder/config/Brightloom/Tidewatch.ini
[[ -s $prefs ]] || fail "no preferences file at $prefs"
grep -q '^havePrefs=' "$prefs" 2> /dev/null || fail "the preferences file has no marker"
if grep -E 'QPainter|QLayout|qt\.svg|qt\.positioning|QWidget::|QObject::' "$folder/err" "$folder/out"; then
  fail "Qt warned"
fi
if ((failed)); then
  echo "--- standard output"; cat "$folder/out"
  echo "--- standard error"; cat "$folder/err"
  exit 1
fi
echo "painted the report for the place, $(wc -l < "$folder/out") console lines, preferences written, ended cleanly"
