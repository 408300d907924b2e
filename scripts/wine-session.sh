#!/usr/bin/env bash
# Sourced by the run and test scripts: a Wine prefix inside the build tree with a
# persistent wineserver, a display (the user's, or a virtual Xvfb one) and the
# stand-in filter side registered, so that many Windows programs can start quickly.
#
#   wine_session_start BUILD_DIR   exports WINEPREFIX, WINEARCH, WINEDEBUG, DISPLAY
#   wine_session_stop              ends the wineserver and a virtual display we started

WINE_SESSION_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

wine_session_start() {
    local build
    build=$(cd "$1" && pwd)
    export WINEARCH=win32
    export WINEPREFIX="$build/wineprefix"
    export WINEDEBUG=${WINEDEBUG:--all}
    WINE_SESSION_XVFB_PID=""

    if [ -z "${DISPLAY:-}" ] || [ "${TESSARINE_VIRTUAL_DISPLAY:-0}" = 1 ]; then
        local n=$(( 90 + RANDOM % 400 ))
        while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
        WINE_SESSION_XVFB_PID=$!
        export DISPLAY=":$n"
        local i
        for i in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
    fi

    mkdir -p "$WINEPREFIX"
    local fresh=0
    [ -f "$WINEPREFIX/system.reg" ] || fresh=1
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -p </dev/null >/dev/null 2>&1
    # Booting the prefix starts the programs of the Run key, and an installed firewall
    # started that way would make every later start a silent second instance.
    [ "$fresh" = 1 ] || wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Run' \
        /v TESSARINE /f </dev/null >/dev/null 2>&1 || true
    wine wineboot </dev/null >/dev/null 2>&1
    # This Wine does not find its own fonts in its data folder, so standard captions drew
    # their buttons as the letters of the missing symbol font: the prefix gets copies.
    cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    # Without a window manager, Wine waits two seconds each time a managed top-level
    # window hides; unmanaged windows close at once.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
    local setup="$WINE_SESSION_TOP/standins/install-standins.sh"
    if [ -f "$setup" ]; then
        bash "$setup" "$build" </dev/null >/dev/null 2>&1
        # Services (the stand-in driver among them) are read when the prefix boots.
        wineserver -k </dev/null >/dev/null 2>&1 || true
        wineserver -p </dev/null >/dev/null 2>&1
        wine wineboot </dev/null >/dev/null 2>&1
    fi
    [ "$fresh" = 1 ] && echo "Created the Wine prefix $WINEPREFIX" >&2
    return 0
}

wine_session_stop() {
    wineserver -k </dev/null >/dev/null 2>&1 || true
    if [ -n "${WINE_SESSION_XVFB_PID:-}" ]; then
        kill "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
        wait "$WINE_SESSION_XVFB_PID" 2>/dev/null || true
    fi
}
