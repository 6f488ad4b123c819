#!/usr/bin/env bash
# check_alone.sh [BUILD [BASE]]: what a unity build cannot see, for a
# configured build folder (unity or not), with the flags its
# compile_commands.json gives each source file:
# - each header that changed, or includes one that did, and that no source
#   file includes first, compiled alone with the flags of a source file of
#   its own folder, so a header that leans on what its includer happened to
#   include first fails here;
# - each source file that changed, and each one including a header checked
#   above, compiled alone with the build's full flags: the header it
#   includes first compiles alone, and GCC's -O3 warnings, which depend on
#   what it inlines in the file, show as in a build file by file.
# Changed since BASE (else CHECK_ALONE_BASE, where CI services name the
# commit a push started from), else since where this branch left main. On
# main itself, where a landing of several commits cannot be told from the
# history before it, or when that commit is not in the clone (a shallow one),
# every file is checked; the build's compiler launcher (ccache) keeps what it
# compiled in build/alone, so a file that compiled alone before costs little.
# Prints each file that does not compile alone, with the errors.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
[[ -f $build/compile_commands.json ]] || {
  echo "No $build/compile_commands.json: configure $build first." >&2
  exit 2
}
base=${2:-${CHECK_ALONE_BASE:-}}
since=
if [[ -n $base ]]; then
  since=$(git rev-parse -q --verify "$base^{commit}") || echo "$base is not in this clone: checking every file"
else
  for branch in main origin/main; do
    since=$(git merge-base HEAD "$branch" 2>/dev/null) && break
  done
  [[ $since != "$(git rev-parse HEAD)" ]] || since=
fi
if [[ -n $since ]]; then
  # Changed since then, uncommitted changes too, and still there.
  changed=$(git diff --name-only --diff-filter=d "$since" -- '*.cpp' '*.h')
  what="changed since ${since:0:12}"
else
  changed=$(git ls-files '*.cpp' '*.h')
  what="in all"
fi
# The launcher the build compiles through (ccache), before the compiler in
# Ninja's compile rule.
compiler=$(python3 -c 'import json, shlex, sys
entry = json.load(open(sys.argv[1]))[0]
print((entry.get("arguments") or shlex.split(entry["command"]))[0])' "$build/compile_commands.json")
launcher=$(awk -v compiler="$compiler" '$1 == "command" && $2 == "=" {
  for (i = 3; i <= NF; ++i) if ($i == compiler) { for (j = 3; j < i; ++j) printf "%s%s", $j, (j < i - 1 ? " " : ""); exit }
}' "$build/CMakeFiles/rules.ninja" 2>/dev/null || true)

{ git ls-files '*.h'; } | python3 -c '
import json, os, re, shlex, sys
source = os.getcwd()
commands = json.load(open(sys.argv[1]))
changed = sys.argv[2].split()
include = re.compile(r"^#include [<\"]([^>\"]+)[>\"]", re.M)

def flags(entry):
    args = entry.get("arguments") or shlex.split(entry["command"])
    if os.path.basename(args[0]) == "ccache":
        args = args[1:]
    kept, skip = [], False
    for a in args[1:]:
        if skip:
            skip = False
        elif a in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
        elif a in ("-MD", "-MMD") or a == entry["file"] or a.endswith((".cpp", ".cxx")):
            pass
        else:
            kept.append(a)
    return entry["directory"], [args[0]] + kept

def read(path):
    try:
        return open(path, encoding="utf-8").read()
    except OSError:
        return ""

# Each source file of the repository with its flags; a unity file lends its
# flags to the sources it includes.
by_source = {}
for entry in commands:
    sources = [entry["file"]]
    if re.search(r"unity_\d+_cxx\.cxx$", entry["file"]):
        sources = include.findall(read(entry["file"]))
    for path in sources:
        rel = os.path.relpath(path, source)
        if not rel.startswith("..") and rel.endswith(".cpp"):
            by_source.setdefault(rel, flags(entry))

# A folder lends the flags of its own sources, the tests` over the others.
by_folder = {}
for rel in sorted(by_source, key=lambda r: "_test." not in r):
    by_folder.setdefault(os.path.dirname(rel), by_source[rel])

def quoted(path, name):
    for base in (os.path.dirname(path), source):
        target = os.path.normpath(os.path.join(base, name))
        if os.path.exists(target):
            return os.path.relpath(target, source)
    return None

covered, includers = set(), {}
for rel in by_source:
    text = read(rel)
    names = re.findall(r"^#include \"([^\"]+)\"", text, re.M)
    first = include.search(text)
    if first and names and first.group(1) == names[0]:
        header = quoted(rel, names[0])
        if header:
            covered.add(header)
    for name in names:
        header = quoted(rel, name)
        if header:
            includers.setdefault(header, set()).add(rel)

# A header that did not change, nor any header it includes, still compiles
# alone as it did when it last changed.
headers = sys.stdin.read().split()
touched = {rel for rel in changed if rel.endswith(".h")}
grew = True
while grew:
    grew = False
    for header in headers:
        if header in touched:
            continue
        names = re.findall(r"^#include \"([^\"]+)\"", read(header), re.M)
        if any(quoted(header, name) in touched for name in names):
            touched.add(header)
            grew = True

# One line a check: what, the folder to compile in, the file, the object
# file to make in the build folder, the command.
alone = os.path.join(sys.argv[3], "alone")
for header in headers:
    if header in covered or header not in touched:
        continue
    folder = os.path.dirname(header)
    while folder not in by_folder and folder:
        folder = os.path.dirname(folder)
    if folder in by_folder:
        directory, args = by_folder[folder]
        print(shlex.join(["header", directory, os.path.join(source, header), os.path.join(alone, header + ".o")]
                         + args))
again = {rel for rel in changed if rel.endswith(".cpp")}
for header in touched:
    again |= includers.get(header, set())
for rel in sorted(again & set(by_source)):
    directory, args = by_source[rel]
    print(shlex.join(["source", directory, os.path.join(source, rel), os.path.join(alone, rel + ".o")] + args))
' "$build/compile_commands.json" "$changed" "$build" >"$build/alone_checks.txt"

# A header is compiled from a file beside its object that includes it by a
# path relative to the checkout, so the launcher knows it again in a clone
# elsewhere.
check() {
  local kind=$1 directory=$2 file=$3 object=$4
  shift 4
  local errors compiled=$file
  mkdir -p "$(dirname "$object")"
  if [[ $kind == header ]]; then
    compiled=${object%.o}.cpp
    printf '#include "%s"\n' "$(realpath --relative-to="$(dirname "$compiled")" "$file")" >"$compiled"
  fi
  # shellcheck disable=SC2086 # the launcher is one word or none
  errors=$(cd "$directory" && $launcher "$@" -c "$compiled" -o "$object" 2>&1) && return
  printf '%s does not compile alone:\n%s\n' "$file" "$errors"
  return 1
}
export -f check
export launcher
headers=$(grep -c '^header ' "$build/alone_checks.txt" || true)
sources=$(grep -c '^source ' "$build/alone_checks.txt" || true)
if xargs -r -P "$(nproc)" -L 1 bash -c 'check "$@"' check <"$build/alone_checks.txt"; then
  echo "Alone, $headers headers and $sources source files $what compile"
else
  exit 1
fi
