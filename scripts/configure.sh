# shellcheck shell=bash
# Sourced by run.sh and test.sh: configure(BUILD_DIR, CMAKE_ARGS...) sets up a
# Ninja build folder, or leaves it alone when it was set up with the same
# arguments (Ninja reruns CMake itself when a CMakeLists changes), so a rerun
# goes straight to the build. With other arguments it configures afresh, so an
# option given before and dropped since does not linger in the cache.
#
# A folder configured by hand (a cache but no mark of these scripts) is the
# user's: it keeps its settings, gets the scripts' arguments added on top
# (BUILD_TYPE only when set) and is never configured afresh. A folder the
# scripts set up stays theirs, also after a configure that failed: the next
# run configures it afresh, so a corrected argument replaces the bad one.
configure() {
  local build=$1
  shift
  local stamp="$build/.tidewatch-configured-with"
  local by_hand="$build/.tidewatch-configured-by-hand"
  local ours="$build/.tidewatch-set-up-by-scripts"
  local cache="$build/CMakeCache.txt"
  [[ -f $cache ]] || rm -f "$by_hand"
  # Folders set up before the mark existed carry only the stamp.
  [[ -f $stamp && ! -f $by_hand ]] && touch "$ours"
  if [[ -f $cache && ! -f $ours && ! -f $by_hand ]]; then
    local generator
    generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache")
    if [[ $generator != Ninja ]]; then
      echo "$build was configured by hand for ${generator:-an unknown generator}; these scripts build with Ninja." >&2
      echo "Remove it (or configure it afresh: cmake --fresh -G Ninja), or set BUILD_DIR to another folder." >&2
      return 1
    fi
    touch "$by_hand"
  fi
  local args fresh=()
  if [[ -f $by_hand ]]; then
    args=(-DTIDEWATCH_BENCH=OFF ${BUILD_TYPE:+-DCMAKE_BUILD_TYPE=$BUILD_TYPE} "$@")
  else
    args=(-G Ninja "-DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}" -DTIDEWATCH_BENCH=OFF "$@")
    # --fresh also lets a folder made by another generator switch to Ninja.
    [[ -f $cache ]] && fresh=(--fresh)
  fi
  if [[ -f $build/build.ninja && -f $stamp && "$(cat "$stamp")" == "${args[*]}" ]]; then
    return
  fi
  if [[ -f $by_hand ]]; then
    echo "$build was configured by hand: keeping its settings, adding ${args[*]}"
  fi
  rm -f "$stamp"
  mkdir -p "$build"
  [[ -f $by_hand ]] || touch "$ours"
  cmake "${fresh[@]}" -S . -B "$build" "${args[@]}" >"$build/configure.log" 2>&1 || {
    cat "$build/configure.log" >&2
    return 1
  }
  echo "${args[*]}" >"$stamp"
}
