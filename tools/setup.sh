#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Torvena need, only when one is
# missing. As a user who is not root it prints the one install line to run and stops.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev libgl-dev libicu-dev
  libgtest-dev googletest libgmock-dev
  libbenchmark-dev valgrind
  xdg-utils fonts-dejavu-core fonts-liberation
  xvfb xauth xdotool imagemagick x11-utils openbox
  librsvg2-bin desktop-file-utils
  libreoffice-writer-nogui poppler-utils
  clang-14 libclang-rt-14-dev
  g++-mingw-w64-x86-64 wine wine64 nsis python3
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "Torvena needs these Debian packages, which are not installed. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
