#!/usr/bin/env bash
# scripts/run.sh asked only for help or the version, with every tool it could
# call stood in by one that notes the call: help builds nothing, installs
# nothing and starts no display or bus, and says what the script does, then
# what the program takes when it is built; the version starts the program
# with no virtual display and no private bus.
set -uo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools" "$work/built/bin"
for tool in cmake ninja xvfb-run dbus-run-session apt-get; do
  printf '#!/bin/sh\necho %s >>"%s/calls"\n' "$tool" "$work" >"$work/tools/$tool"
done
# Every package installed.
printf '#!/bin/sh\necho dpkg-query >>"%s/calls"\nfor p; do case $p in -*) ;; *) echo "$p installed" ;; esac; done\n' \
  "$work" >"$work/tools/dpkg-query"
printf '#!/bin/sh\necho "the program with $*"\n' >"$work/built/bin/tidewatch"
chmod +x "$work"/tools/* "$work/built/bin/tidewatch"
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# folder | arguments | what is said | the calls, one word each
cases=(
  "none|--help|Usage: bash scripts/run.sh [ARGUMENTS]: builds the program in $work/none/ (BUILD_DIR), after installing|"
  "built|-h|the program with -h|"
  "built|--version|the program with --version|dpkg-query dpkg-query cmake ninja"
  "built|-v --help|the program with -v --help|"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r folder arguments said calls <<<"$entry"
  rm -f "$work/calls"
  # shellcheck disable=SC2086 # one word an argument
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS PATH="$work/tools:$PATH" \
    BUILD_DIR="$work/$folder" bash scripts/run.sh $arguments 2>&1)
  status=$?
  ((status == 0)) || fail "run.sh $arguments in $folder ended with $status: $out"
  [[ $out == *"$said"* ]] || fail "run.sh $arguments in $folder said: $out"
  got=$(tr '\n' ' ' 2>/dev/null <"$work/calls" | sed 's/ $//')
  [[ $got == "$calls" ]] || fail "run.sh $arguments in $folder called '$got', not '$calls'"
done
[[ ! -e $work/none ]] || fail "run.sh --help made the build folder"

((failed)) && exit 1
echo "run.sh asked for help or the version starts no display or bus, and help builds and installs nothing"
