#!/usr/bin/env bash
# Installs every Debian package that building and testing Ostrivo needs and that is missing.
# Idempotent: packages already present are left alone, and the package lists are refreshed
# only when something must be installed. Runs apt through sudo when not root.
#
#   scripts/setup.sh            build and test dependencies of the Linux bundle
#   scripts/setup.sh --windows  also the MinGW-w64 cross toolchain, Wine, and the static MinGW
#                               libraries of the Windows build (scripts/setup-windows-libs.sh)
#   scripts/setup.sh --windows-packages
#                               the packages of --windows without its libraries (the test script
#                               builds those beside the Linux builds)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache lld
  clang libclang-rt-dev llvm
  juce-modules-source juce-tools
  libfftw3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth
  xdotool imagemagick
  libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
  libxcursor-dev libxext-dev libpng-dev libjpeg-dev zlib1g-dev
)

windows=false
windows_libs=false
if [[ "${1:-}" == "--windows" || "${1:-}" == "--windows-packages" ]]; then
  windows=true
  if [[ "$1" == "--windows" ]]; then
    windows_libs=true
  fi
  packages+=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev libz-mingw-w64-dev dpkg-dev
    wine wine64
  )
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if $windows_libs; then
  bash "$(dirname "$0")/setup-windows-libs.sh"
fi
