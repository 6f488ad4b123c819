# Sourced by run.sh and test.sh: configure(BUILD_DIR, CMAKE_ARGS...) sets up a
# Ninja build folder, or leaves it alone when it was set up with the same
# arguments (Ninja reruns CMake itself when a CMakeLists changes), so a rerun
# goes straight to the build. With other arguments it configures afresh, so an
# option given before and dropped since does not linger in the cache.
configure() {
  local build=$1
  shift
  local args=(-G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DTIDEWATCH_BENCH=OFF "$@")
  # A folder configured in place by an older script has no such stamp, so it
  # is configured afresh once.
  local stamp="$build/.tidewatch-configured-with"
  if [[ -f $build/build.ninja && -f $stamp && "$(cat "$stamp")" == "${args[*]}" ]]; then
    return
  fi
  rm -f "$stamp"
  # --fresh also lets a folder made by another generator switch to Ninja.
  local fresh=()
  [[ -f $build/CMakeCache.txt ]] && fresh=(--fresh)
  mkdir -p "$build"
  cmake "${fresh[@]}" -S . -B "$build" "${args[@]}" >"$build/configure.log" 2>&1 || {
    cat "$build/configure.log" >&2
    return 1
  }
  echo "${args[*]}" >"$stamp"
}
