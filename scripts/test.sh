#!/usr/bin/env bash
# Builds everything and runs every test program under 32-bit Wine.
#   scripts/test.sh [ctest arguments...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"

"$top/scripts/build.sh" "$build"

# Tests always get their own virtual display, never the user's desktop.
export TESSARINE_VIRTUAL_DISPLAY=1
. "$top/scripts/wine-session.sh"
wine_session_start "$build"
trap wine_session_stop EXIT

ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
