#!/usr/bin/env bash
# Installs a built folder into a temporary prefix, validates the desktop entry
# and the metainfo with the tools that are installed, uninstalls, and checks
# that nothing is left (the prefix's first-level folders may stay empty).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/tidewatch bin/tidewatch-reminders; do
  [[ -x $prefix/$file ]] || { echo "Not installed: $file" >&2; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix"/share/applications/*.desktop
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml
fi

cmake --build "$build" --target uninstall >/dev/null
left=$(find "$prefix" -mindepth 1 \( ! -type d -o -mindepth 2 \))
if [[ -n $left ]]; then
  echo "Left behind after uninstalling:" >&2
  echo "$left" >&2
  exit 1
fi
echo "Install and uninstall leave nothing behind"
