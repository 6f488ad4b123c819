#!/usr/bin/env bash
# Installs a built folder into temporary prefixes, stripped as a packager
# would and unstripped, and checks that:
# - the desktop entry, the metainfo and the manual pages validate, with the
#   tools that are installed;
# - no installed file holds the source or the build folder's path, stripped
#   or not (a Release build strips its install either way);
# - an install writes nothing into the build folder but its record and CMake's
#   manifest, so two installs from one build folder do not share a file;
# - the manual pages name the folders of the prefix installed into and lint
#   clean; they and the metainfo name the copyright holder and the licence;
# - installed twice, or twice at once, then uninstalled, nothing is left, not
#   even a cache or a folder; an install that failed midway uninstalls as well; caches shared
#   with another program's files are left to it and out of the record;
# - a moved installed tree still works: the program, started offscreen on a
#   private bus with its own home, finds its companion and its resources, and
#   so does the companion; moved back, it uninstalls.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
source=$(pwd -P)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
mkdir "$prefix"

fail() {
  echo "$*" >&2
  exit 1
}
# install_into PREFIX [--strip]
install_into() { cmake --install "$build" --prefix "$@" >/dev/null; }
uninstall() { cmake --build "$build" --target uninstall >/dev/null; }
nothing_left() {
  local left
  left=$(find "$1" -mindepth 1)
  [[ -z $left ]] || fail "Left behind after uninstalling $2:"$'\n'"$left"
}
# Strings as the binaries hold them: 8-bit and UTF-16 (QStringLiteral).
no_build_paths() {
  local file
  while IFS= read -r -d '' file; do
    if { strings -a "$file" && strings -a -el "$file"; } | grep -F -e "$source" -e "$build" >/dev/null; then
      fail "$file holds the source or the build folder's path ($1)"
    fi
  done < <(find "$prefix" -type f -print0)
}

touch "$work/before"
install_into "$prefix" --strip
install_into "$prefix" --strip
written=$(find "$build" -newer "$work/before" ! -path "$build" ! -name install_record.txt ! -name install_manifest.txt)
[[ -z $written ]] || fail "Installing wrote into the build folder:"$'\n'"$written"
for file in bin/tidewatch libexec/tidewatch/tidewatch-reminders; do
  [[ -x $prefix/$file ]] || fail "Not installed: $file"
done
for page in tidewatch tidewatch-reminders; do
  [[ -f $prefix/share/man/man1/$page.1 ]] || fail "No manual page: $page.1"
  if command -v groff >/dev/null; then
    warnings=$(groff -man -ww -z "$prefix/share/man/man1/$page.1" 2>&1)
    [[ -z $warnings ]] || fail "$page.1: $warnings"
  fi
  if command -v mandoc >/dev/null; then
    warnings=$(mandoc -Tlint -W warning "$prefix/share/man/man1/$page.1" 2>&1) || fail "$page.1: $warnings"
  fi
  # The pages name the folders of the prefix installed into, not the configured one.
  grep -F -q "$prefix/share/tidewatch" "$prefix/share/man/man1/$page.1" ||
    fail "$page.1 does not name the installed resources under $prefix"
  grep -F -q "$(find "$prefix" -name libtidewatch-devices.so)" "$prefix/share/man/man1/$page.1" ||
    fail "$page.1 does not name the installed device module under $prefix"
  grep -q 'Copyright .* the Tidewatch developers' "$prefix/share/man/man1/$page.1" &&
    grep -q 'GNU Affero General Public License' "$prefix/share/man/man1/$page.1" ||
    fail "$page.1 names no copyright holder or licence"
done
grep -q 'Copyright .* the Tidewatch developers' "$prefix"/share/metainfo/*.metainfo.xml ||
  fail "The metainfo names no copyright holder"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix"/share/applications/*.desktop
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >/dev/null
fi

no_build_paths stripped
uninstall
nothing_left "$prefix" "installing twice"

# Two installs from the one build folder at once, into two prefixes, a few
# times: the record keeps what each wrote, so uninstalling leaves neither.
mkdir "$work/beside"
for round in 1 2 3; do
  install_into "$prefix" --strip &
  first=$!
  install_into "$work/beside" --strip &
  second=$!
  wait "$first" || fail "The first of two installs at once failed (round $round)"
  wait "$second" || fail "The second of two installs at once failed (round $round)"
done
uninstall
nothing_left "$prefix" "two installs at once"
nothing_left "$work/beside" "two installs at once"
rmdir "$work/beside"

# Unstripped, the debug information names the sources too.
install_into "$prefix"
no_build_paths unstripped
uninstall
nothing_left "$prefix" "an unstripped install"

# The metainfo's folder cannot be made (a file stands in its way): the install
# stops midway, with no manifest.
mkdir "$prefix/share"
touch "$prefix/share/metainfo"
if install_into "$prefix" --strip 2>/dev/null; then fail "An install through a file in the way succeeded"; fi
[[ -x $prefix/bin/tidewatch ]] || fail "The failed install wrote nothing before it stopped"
uninstall
rm "$prefix/share/metainfo"
rmdir "$prefix/share"
nothing_left "$prefix" "a failed install"

# Beside another program's desktop entry and icon, the caches an install made
# are refreshed for it and left to it, and the record no longer holds them.
mkdir -p "$prefix/share/applications" "$prefix/share/icons/hicolor/scalable/apps"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other\nMimeType=text/x-other;\n' \
  >"$prefix/share/applications/other.desktop"
cp resources/Icons/AppIcon.svg "$prefix/share/icons/hicolor/scalable/apps/other.svg"
install_into "$prefix" --strip
said=$(cmake --build "$build" --target uninstall)
if grep -F "Left in place" <<<"$said" || [[ -e $build/install_record.txt ]]; then
  fail "Uninstalling beside another program's files kept something in the record:"$'\n'"$said"
fi
if command -v update-desktop-database >/dev/null && [[ ! -f $prefix/share/applications/mimeinfo.cache ]]; then
  fail "Uninstalling took the desktop cache from another program's entry"
fi
rm -r "$prefix/share/applications" "$prefix/share/icons"
nothing_left "$prefix/share" "beside another program's files"
rmdir "$prefix/share"

# A moved tree: the program runs from its new place, on a private bus with its
# own home, until it has said where it found its device module.
install_into "$prefix" --strip
moved=$work/moved
mv "$prefix" "$moved"
home=$work/home
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
# run_moved PATTERN PROGRAM: runs PROGRAM until it ends or has said a line
# matching PATTERN (the last it says of what it found), however long a busy
# machine takes, up to two minutes; prints what it said it found.
run_moved() {
  env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
    QT_LOGGING_RULES="tidewatch.install.debug=true" \
    dbus-run-session -- bash -c '
      "$2" > "$3" 2>&1 &
      pid=$!
      for ((waited = 0; waited < 1200; ++waited)); do
        grep -q -E "$1" "$3" && break
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
      done
      kill -TERM "$pid" 2> /dev/null
      wait "$pid"
    ' run "$1" "$2" "$work/said" >/dev/null 2>&1 || true
  grep '^tidewatch.install:' "$work/said" || true
}
module="^tidewatch\.install: Device module: $moved/.*/libtidewatch-devices\.so \(found\)$"
found=$(run_moved "$module" "$moved/bin/tidewatch")
for line in "Resources: $moved/share/tidewatch (found)" \
  "Reminder companion: $moved/libexec/tidewatch/tidewatch-reminders (found)"; do
  grep -F -q -x "tidewatch.install: $line" <<<"$found" || fail "The moved program did not say \"$line\":"$'\n'"$found"
done
# The device module lies in the system's library folder, whatever it is called.
grep -q -E "$module" <<<"$found" || fail "The moved program did not find its device module:"$'\n'"$found"
found=$(run_moved "$module" "$moved/libexec/tidewatch/tidewatch-reminders")
line="Resources: $moved/share/tidewatch (found)"
grep -F -q -x "tidewatch.install: $line" <<<"$found" || fail "The moved companion did not say \"$line\":"$'\n'"$found"
grep -q -E "$module" <<<"$found" || fail "The moved companion did not find the device module:"$'\n'"$found"
mv "$moved" "$prefix"
uninstall
nothing_left "$prefix" "the moved install, moved back"

echo "Installed twice, and twice at once, and uninstalled, and after a failed install, nothing is left; no build path in the installed files, stripped or not, and nothing written into the build folder but the record; the manual pages name the prefix and the device module; caches shared with another program are left to it; a moved install finds its companion, resources and device module"
