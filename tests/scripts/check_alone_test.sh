#!/usr/bin/env bash
# scripts/check_alone.sh on a small repository of its own: a header that
# stops compiling alone in the first of two commits landed on main is found,
# in a full clone and in a shallow one (git clone --depth 1); on a branch only
# what it changed since it left main is compiled, and CHECK_ALONE_BASE names
# where to look from.
set -uo pipefail
source=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

origin=$work/origin
mkdir -p "$origin/scripts" "$origin/a"
cp "$source/scripts/check_alone.sh" "$origin/scripts/"
git() { command git -c user.name=check -c user.email=check@localhost -c init.defaultBranch=main "$@"; }
commit() { git -C "$origin" add -A && git -C "$origin" commit -qm "$1"; }
printf '#pragma once\n#include <string>\ninline std::string name() { return "a"; }\n' >"$origin/a/self.h"
printf '#pragma once\n#include <string>\ninline std::string other() { return "b"; }\n' >"$origin/a/lean.h"
printf '#include "a/self.h"\n#include "a/lean.h"\nint main() { return static_cast<int>(name().size() + other().size()); }\n' \
  >"$origin/a/use.cpp"
git init -q "$origin"
commit "a header and the source that uses it"
# Landed on main together: the header leans on <string> from its includer,
# then the source changes.
sed -i '/#include <string>/d' "$origin/a/lean.h"
commit "the header leans on what its includer included"
echo '// used' >>"$origin/a/use.cpp"
commit "the source changes"

# check CLONE [VAR=VALUE...]: check_alone.sh in the clone, with a build folder
# whose compile_commands.json lists the source; "status: output".
check() {
  local clone=$1
  shift
  mkdir -p "$clone/build"
  printf '[{"directory": "%s/build", "file": "%s/a/use.cpp", "arguments": ["c++", "-std=c++20", "-I%s", "-c", "%s/a/use.cpp", "-o", "use.o"]}]\n' \
    "$clone" "$clone" "$clone" "$clone" >"$clone/build/compile_commands.json"
  local said
  said=$(env "$@" bash "$clone/scripts/check_alone.sh" "$clone/build" 2>&1)
  echo "$?: $said"
}

git clone -q "file://$origin" "$work/full"
git clone -q --depth 1 "file://$origin" "$work/shallow"
for clone in full shallow; do
  said=$(check "$work/$clone")
  [[ $said == 1:* && $said == *"$work/$clone/a/lean.h does not compile alone"* ]] ||
    fail "on main in a $clone clone, the header the landing's first commit broke is not found: $said"
done

# Mended on main: every file compiles alone.
printf '#pragma once\n#include <string>\ninline std::string other() { return "b"; }\n' >"$origin/a/lean.h"
commit "the header includes what it uses"
git clone -q --depth 1 "file://$origin" "$work/mended"
said=$(check "$work/mended")
[[ $said == "0: Alone, 1 headers and 1 source files in all compile" ]] || fail "on a mended main: $said"

# A branch: what it changed since it left main, or since CHECK_ALONE_BASE.
git clone -q "file://$origin" "$work/branch"
git -C "$work/branch" checkout -q -b change
left=$(git -C "$work/branch" rev-parse HEAD)
echo '// changed' >>"$work/branch/a/self.h"
git -C "$work/branch" commit -qam "the first header changes"
said=$(check "$work/branch")
[[ $said == "0: Alone, 0 headers and 1 source files changed since ${left:0:12} compile" ]] ||
  fail "on a branch: $said"
head=$(git -C "$work/branch" rev-parse HEAD)
said=$(check "$work/branch" CHECK_ALONE_BASE="$head")
[[ $said == "0: Alone, 0 headers and 0 source files changed since ${head:0:12} compile" ]] ||
  fail "since CHECK_ALONE_BASE, the branch's last commit: $said"
said=$(check "$work/shallow" CHECK_ALONE_BASE=0000000000000000000000000000000000000000)
[[ $said == 1:*"0000000000000000000000000000000000000000 is not in this clone: checking every file"* ]] ||
  fail "with a base not in the clone: $said"

((failed)) && exit 1
echo "check_alone.sh finds what a landing broke in a full and a shallow clone, and checks a branch's changes"
