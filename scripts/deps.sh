#!/usr/bin/env bash
# deps.sh [--check] GROUP...: installs the Debian packages of the named groups
# that are missing; with --check installs nothing and fails when any is
# missing. One dpkg query answers for all of them, so a rerun costs little.
#   program  what the program builds and runs with (scripts/run.sh)
#   tests    what the tests add (scripts/test.sh)
#   ci       what CI adds: the second compiler, the style check, the install
#            check, the locales its German and Turkish passes run in
#   bench    Google Benchmark, for the benchmark programs
#   sounds   sox, for scripts/make_sounds.sh
set -euo pipefail
declare -A groups=(
  [program]="g++ cmake ninja-build pkg-config libicu-dev libswe-dev swe-basic-data tzdata
    qt6-base-dev qt6-base-private-dev libxcb1-dev libwayland-dev qt6-svg-dev qt6-positioning-dev qt6-sensors-dev qt6-multimedia-dev
    libqt6positioning6-plugins libqt6sensors6 libqt6svg6 fonts-dejavu-core fonts-noto-color-emoji
    dbus dbus-daemon xvfb xauth xdg-utils"
  [tests]="libgtest-dev libgmock-dev at-spi2-core python3-pyatspi gir1.2-atspi-2.0"
  [ci]="clang libclang-rt-dev clang-format ccache git desktop-file-utils appstream mandoc locales"
  [bench]="libbenchmark-dev"
  [sounds]="sox"
)
check=0
if [[ ${1:-} == --check ]]; then
  check=1
  shift
fi
packages=()
for group in "$@"; do
  [[ -n ${groups[$group]:-} ]] || {
    echo "deps.sh: no group $group (program, tests, ci, bench, sounds)" >&2
    exit 2
  }
  # shellcheck disable=SC2206 # one word a package
  packages+=(${groups[$group]})
done
((${#packages[@]})) || {
  echo "usage: deps.sh [--check] program|tests|ci|bench|sounds..." >&2
  exit 2
}
if ! command -v dpkg-query >/dev/null; then
  ((check)) || echo "Not a Debian system: install the requirements listed in README.md, then build as it describes." >&2
  exit 0
fi
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  grep -qx "$p installed" <<<"$installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0
((!check)) || exit 1
if ((EUID != 0)); then
  echo "Missing packages; as root run: apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
