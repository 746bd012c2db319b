#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
# Asks apt only for what is missing, so a second run is quick.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libicu-dev
  libdtl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev
  libxcb1-dev libwayland-client0
  fonts-ipafont-gothic
  xvfb xauth xdotool imagemagick dbus-daemon at-spi2-core libglib2.0-bin
  clang libclang-rt-14-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix googletest
  wine wine64 wine32:i386
  libinih-dev
  dpkg-dev lintian groff-base llvm lld gdb
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  # The 32-bit wine (for the 32-bit Windows build) comes from the i386 architecture.
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo_cmd dpkg --add-architecture i386
  echo "installing: ${missing[*]}"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
