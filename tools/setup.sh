#!/usr/bin/env bash
# Installs every Debian package that building, testing and the demo need.
# Idempotent: returns at once when everything is already present.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-serialport-dev qt6-webengine-dev
  libqcustomplot-dev libglu1-mesa-dev libgl1-mesa-dri
  xvfb xauth fonts-wqy-microhei socat
  googletest libgtest-dev libbenchmark-dev
  gcc-arm-none-eabi libnewlib-arm-none-eabi qemu-system-arm
  zlib1g-dev dpkg-dev desktop-file-utils appstream
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  libmosquitto-dev mosquitto mosquitto-clients
  libfftw3-dev
  at-spi2-core python3-pyatspi dbus xdotool
  libzstd-dev
  at-spi2-core python3-pyatspi dbus
  clang-format libhdf5-dev python3-h5py
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
