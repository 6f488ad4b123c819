# Sourced by run.sh and test.sh: configure(BUILD_DIR, CMAKE_ARGS...) sets up a
# Ninja build folder, or leaves it alone when it was set up with the same
# arguments (Ninja reruns CMake itself when a CMakeLists changes), so a rerun
# goes straight to the build.
configure() {
  local build=$1
  shift
  local args=(-G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DTIDEWATCH_BENCH=OFF "$@")
  local stamp="$build/.tidewatch-configure-args"
  if [[ -f $build/build.ninja && -f $stamp && "$(cat "$stamp")" == "${args[*]}" ]]; then
    return
  fi
  # A folder made by another generator cannot be switched to Ninja in place.
  if [[ -f $build/CMakeCache.txt && ! -f $build/build.ninja ]]; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  fi
  mkdir -p "$build"
  cmake -S . -B "$build" "${args[@]}" >"$build/configure.log" 2>&1 || {
    cat "$build/configure.log" >&2
    return 1
  }
  echo "${args[*]}" >"$stamp"
}
