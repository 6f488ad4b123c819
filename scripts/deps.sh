#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when
# missing. One dpkg query answers for all of them, so a rerun costs little.
set -euo pipefail
packages=(
  g++ clang libclang-rt-dev cmake ninja-build ccache pkg-config git clang-format
  libicu-dev libswe-dev swe-basic-data tzdata
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev qt6-positioning-dev qt6-sensors-dev qt6-multimedia-dev
  libqt6positioning6-plugins libqt6sensors6 libqt6svg6
  fonts-dejavu-core fonts-noto-color-emoji
  dbus dbus-daemon xvfb xauth sox
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  desktop-file-utils appstream xdg-utils mandoc
)
if ! command -v dpkg-query >/dev/null; then
  echo "Not a Debian system: install the requirements listed in README.md, then build as it describes." >&2
  exit 0
fi
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  grep -qx "$p installed" <<<"$installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0
if ((EUID != 0)); then
  echo "Missing packages; as root run: apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
