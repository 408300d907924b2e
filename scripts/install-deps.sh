#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test the project:
# the i386 architecture, 32-bit Wine, the MinGW cross compiler, Xvfb, CMake,
# GoogleTest's sources, ImageMagick (screenshots) and chmcmd (the help file).
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(wine32:i386 wine fonts-wine g++-mingw-w64-i686 gcc-mingw-w64-i686 binutils-mingw-w64-i686
          xvfb cmake googletest imagemagick python3)
commands=(wine i686-w64-mingw32-g++-posix i686-w64-mingw32-gcc-posix i686-w64-mingw32-windres
          Xvfb cmake import chmcmd python3)

missing() {
    for c in "${commands[@]}"; do command -v "$c" >/dev/null 2>&1 || return 0; done
    [ -f /usr/src/googletest/CMakeLists.txt ] || return 0
    [ -f /usr/share/wine/fonts/marlett.ttf ] || return 0
    return 1
}

missing || exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing build and test packages (needs a few minutes once)..." >&2
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${packages[@]}" >/dev/null
# chmcmd builds the help file; its compiler recommendations are not needed.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends fp-utils >/dev/null
