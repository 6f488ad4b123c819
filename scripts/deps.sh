#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
set -euo pipefail
packages=(
  g++ cmake make pkg-config git clang-format
  libicu-dev libswe-dev swe-basic-data
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-positioning-dev qt6-sensors-dev qt6-multimedia-dev
  libqt6positioning6-plugins libqt6sensors6
  dbus dbus-daemon xvfb xauth sox
  libqt6svg6
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
