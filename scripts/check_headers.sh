#!/usr/bin/env bash
# check_headers.sh [BUILD]: compiles each header of the repository alone
# (syntax only), with the flags of a source file of its own folder in the
# configured build folder's compile_commands.json, so a header that leans on
# what its includer happened to include first fails here. A unity build cannot
# see that. In a build file by file, a header that a source file includes
# first was compiled alone already and is skipped. Prints each header that does
# not compile alone, with the errors.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
[[ -f $build/compile_commands.json ]] || {
  echo "No $build/compile_commands.json: configure $build first." >&2
  exit 2
}
unity=$(sed -n 's/^CMAKE_UNITY_BUILD:[A-Z]*=//p' "$build/CMakeCache.txt")
git ls-files '*.h' | python3 -c '
import json, os, re, shlex, sys
source = os.getcwd()
commands = json.load(open(sys.argv[1]))
unity = sys.argv[2].upper() in ("ON", "1", "TRUE", "YES")
# The headers a source file of the build includes first.
covered = set()
if not unity:
    for entry in commands:
        try:
            text = open(entry["file"], encoding="utf-8").read()
        except OSError:
            continue
        first = re.search(r"^#include \"([^\"]+)\"", text, re.M)
        other = re.search(r"^#include [<\"]", text, re.M)
        if first and other and first.start() == other.start():
            for base in (os.path.dirname(entry["file"]), source):
                path = os.path.normpath(os.path.join(base, first.group(1)))
                if os.path.exists(path):
                    covered.add(os.path.relpath(path, source))
                    break
# A folder`s flags: those of its own sources, the tests` over the library`s.
by_folder = {}
for entry in sorted(commands, key=lambda e: "_test." not in e["file"]):
    folder = os.path.dirname(os.path.relpath(entry["file"], source))
    if folder.startswith(".."):
        continue
    args = entry.get("arguments") or shlex.split(entry["command"])
    if os.path.basename(args[0]) == "ccache":
        args = args[1:]
    kept, skip = [], False
    for a in args[1:]:
        if skip:
            skip = False
        elif a in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
        elif a in ("-MD", "-MMD") or a == entry["file"] or a.endswith(".cpp"):
            pass
        else:
            kept.append(a)
    by_folder.setdefault(folder, (entry["directory"], [args[0]] + kept))
for header in sys.stdin.read().split():
    if header in covered:
        continue
    folder = os.path.dirname(header)
    while folder not in by_folder and folder:
        folder = os.path.dirname(folder)
    if folder not in by_folder:
        continue
    directory, args = by_folder[folder]
    print(shlex.join([directory, os.path.join(source, header)] + args))
' "$build/compile_commands.json" "$unity" >"$build/header_checks.txt"

# One line a header: the folder to compile in, the header, the compile command.
check() {
  local directory=$1 header=$2
  shift 2
  local errors
  if ! errors=$(cd "$directory" && echo "#include \"$header\"" | "$@" -fsyntax-only -x c++ - 2>&1); then
    printf '%s does not compile alone:\n%s\n' "$header" "$errors"
    return 1
  fi
}
export -f check
count=$(wc -l <"$build/header_checks.txt")
if xargs -P "$(nproc)" -L 1 bash -c 'check "$@"' check <"$build/header_checks.txt"; then
  echo "$count headers compile alone"
else
  exit 1
fi
