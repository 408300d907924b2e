#!/usr/bin/env bash
# Builds the firewall program, installs it into a Wine prefix of the build tree with
# the stand-in filter side, and starts Tessarine.exe on your display (or on a
# virtual one when there is none). Ctrl+C ends it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"

"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw32-toolchain.cmake" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"

virtual=0
[ -n "${DISPLAY:-}" ] || virtual=1
. "$top/scripts/wine-session.sh"
wine_session_start "$build"
trap wine_session_stop EXIT

program="$build/bin/Tessarine.exe"
wine "$program" -install </dev/null >/dev/null 2>&1
echo "Installed the filter entries into the Wine prefix $WINEPREFIX"

wine "$program" </dev/null >/dev/null 2>&1 &
pid=$!
if [ "$virtual" = 1 ]; then
    echo "No display was found: Tessarine runs on the virtual display $DISPLAY."
    sleep 5
    shot="$build/screenshot.png"
    if import -display "$DISPLAY" -window root "$shot" 2>/dev/null; then
        echo "A screenshot of that display is in $shot"
    fi
fi
echo "Tessarine is running (its window is hidden; it lives in the notification area). Ctrl+C ends it."
wait "$pid" || true
