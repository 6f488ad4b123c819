#!/usr/bin/env bash
# scripts/configure.sh with CMake stood in by a function that notes its
# arguments and leaves what a configure leaves. A folder the scripts set up is
# configured afresh when its arguments change; a folder configured by hand
# keeps its settings: never --fresh, the build type only when BUILD_TYPE is
# set; one configured by hand for another generator is left as it is. A
# folder the scripts set up stays theirs after a configure that failed.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/configure.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A compiler that does not exist fails the configure, which leaves a cache
# and no build.ninja, as CMake does.
cmake() {
  echo "cmake $*" >>"$work/calls"
  local build failed=0
  [[ " $* " != *" -DCMAKE_CXX_COMPILER=clang++-99 "* ]] || failed=1
  while [[ $1 != -B ]]; do shift; done
  build=$2
  [[ -f $build/CMakeCache.txt ]] || echo "CMAKE_GENERATOR:INTERNAL=Ninja" >"$build/CMakeCache.txt"
  if ((failed)); then
    rm -f "$build/build.ninja"
    return 1
  fi
  touch "$build/build.ninja"
}
# A folder as `cmake -S . -B folder -G generator` by hand leaves it.
by_hand() {
  mkdir -p "$work/$1"
  echo "CMAKE_GENERATOR:INTERNAL=$2" >"$work/$1/CMakeCache.txt"
  [[ $2 != Ninja ]] || touch "$work/$1/build.ninja"
}
by_hand hand Ninja
by_hand make "Unix Makefiles"

# folder | BUILD_TYPE | CMAKE_ARGS | status | the call to CMake, or none | a line said
cases=(
  "new|||0|cmake -S . -B W/new -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWATCH_BENCH=OFF|"
  "new|||0||"
  "new||-DTIDEWATCH_WERROR=ON|0|cmake --fresh -S . -B W/new -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWATCH_BENCH=OFF -DTIDEWATCH_WERROR=ON|"
  "new|Debug||0|cmake --fresh -S . -B W/new -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTIDEWATCH_BENCH=OFF|"
  "hand||-DTIDEWATCH_WERROR=ON|0|cmake -S . -B W/hand -DTIDEWATCH_BENCH=OFF -DTIDEWATCH_WERROR=ON|W/hand was configured by hand: keeping its settings, adding -DTIDEWATCH_BENCH=OFF -DTIDEWATCH_WERROR=ON"
  "hand||-DTIDEWATCH_WERROR=ON|0||"
  "hand|Debug||0|cmake -S . -B W/hand -DTIDEWATCH_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug|W/hand was configured by hand: keeping its settings, adding -DTIDEWATCH_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug"
  "make|||1||W/make was configured by hand for Unix Makefiles; these scripts build with Ninja."
  # A typo fails the first configure; the folder stays the scripts' and the corrected run replaces it.
  "typo||-DCMAKE_CXX_COMPILER=clang++-99|1|cmake -S . -B W/typo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWATCH_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++-99|"
  "typo||-DCMAKE_CXX_COMPILER=clang++-99|1|cmake --fresh -S . -B W/typo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWATCH_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++-99|"
  "typo|||0|cmake --fresh -S . -B W/typo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWATCH_BENCH=OFF|"
  "typo|||0||"
  "new|Debug|-DCMAKE_CXX_COMPILER=clang++-99|1|cmake --fresh -S . -B W/new -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTIDEWATCH_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++-99|"
  "new|Debug||0|cmake --fresh -S . -B W/new -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTIDEWATCH_BENCH=OFF|"
  # A folder configured by hand stays the user's after a failed run.
  "hand||-DCMAKE_CXX_COMPILER=clang++-99|1|cmake -S . -B W/hand -DTIDEWATCH_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++-99|W/hand was configured by hand: keeping its settings, adding -DTIDEWATCH_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++-99"
  "hand|||0|cmake -S . -B W/hand -DTIDEWATCH_BENCH=OFF|W/hand was configured by hand: keeping its settings, adding -DTIDEWATCH_BENCH=OFF"
)
failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r folder build_type cmake_args want_status want_call want_said <<<"${entry//W\//$work/}"
  rm -f "$work/calls"
  status=0
  # shellcheck disable=SC2086 # CMAKE_ARGS holds several words
  said=$(BUILD_TYPE=$build_type configure "$work/$folder" $cmake_args 2>&1) || status=$?
  call=$(cat "$work/calls" 2>/dev/null || true)
  if [[ $status != "$want_status" || $call != "$want_call" ]] ||
    { [[ -z $want_said ]] && [[ -n $said ]]; } || ! grep -F -q -x -e "$want_said" <<<"$said"; then
    echo "configure $folder (BUILD_TYPE=$build_type CMAKE_ARGS=$cmake_args): status $status, called"
    echo "  ${call:-nothing}"
    echo "and said"
    echo "  ${said:-nothing}"
    echo "where the case wants status $want_status, ${want_call:-no call} and \"$want_said\""
    failed=1
  fi
done
grep -q "Unix Makefiles" "$work/make/CMakeCache.txt" || { echo "The folder made for Make was changed"; failed=1; }

# test.sh on a folder configured by hand without the tests says so before it
# builds anything (Ninja stood in, every package taken as installed).
ninja() { echo "ninja $*" >>"$work/calls"; }
dpkg-query() {
  local p
  for p in "$@"; do [[ $p == -* ]] || echo "$p installed"; done
}
export -f cmake ninja dpkg-query
export work
by_hand no-tests Ninja
rm -f "$work/calls"
status=0
said=$(BUILD_DIR=$work/no-tests bash scripts/test.sh 2>&1) || status=$?
if [[ $status == 0 || -s $work/calls && $(grep -c ^ninja "$work/calls") != 0 ]] ||
  ! grep -q "^No tests were found in $work/no-tests" <<<"$said"; then
  echo "test.sh on a folder without tests: status $status, called"
  cat "$work/calls" 2>/dev/null || echo "  nothing"
  echo "and said"
  echo "$said"
  failed=1
fi
exit "$failed"
