#!/usr/bin/env bash
# Builds the firewall program, installs it into a Wine prefix of the build tree with
# the stand-in filter side, and starts Tessarine.exe on your display (or on a
# virtual one when there is none). Ctrl+C ends it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"

"$top/scripts/build.sh" "$build"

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
    # The splash window shows for a moment after start: keep the first shot that has it.
    shot="$build/screenshot.png"
    for _ in $(seq 1 15); do
        sleep 0.3
        import -display "$DISPLAY" -window root "$shot" 2>/dev/null || continue
        [ "$(convert "$shot" -format '%[fx:mean>0]' info: 2>/dev/null)" = 1 ] && break
    done
    [ -f "$shot" ] && echo "A screenshot of that display is in $shot"
fi
echo "Tessarine is running with its main window hidden. Ctrl+C ends it."
wait "$pid" || true
