#!/usr/bin/env bash
# Builds both programs, installs the firewall with the stand-in filter side into the
# build tree's Wine prefix, starts Tessarine.exe from a demo folder of the build tree,
# shows its main window and plays a scripted scenario through the scenario player
# (standins/demo.scenario): programs asking in query windows, connections coming and
# going with their traffic, a blocked one logged and alerted. On your display you can
# answer the queries and use the window; without a display (or with
# TESSARINE_VIRTUAL_DISPLAY=1) it runs on a virtual one and keeps screenshots, About
# included, in build/demo-shots. Ctrl+C ends it: the firewall exits, its
# filter entries are removed, and the prefix is left as it was found.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"

"$top/scripts/build.sh" "$build"

virtual=0
[ -n "${DISPLAY:-}" ] && [ "${TESSARINE_VIRTUAL_DISPLAY:-0}" != 1 ] || virtual=1
. "$top/scripts/wine-session.sh"
wine_session_start "$build"

# A fresh program folder each run, so the rule, log and pop-up files of the demo never
# mix with the build's or an earlier run's. It holds what an installed firewall's
# folder holds: both programs, the filter library, the anti-spyware library, the help,
# the skins and sounds, and the version file that About and the updater read.
demo="$build/demo"
shots="$build/demo-shots"
rm -rf "$demo" "$shots"
mkdir -p "$demo" "$shots"
cp -r "$build/bin/"{Tessarine.exe,UpDate.exe,Vantok.dll,ZV.dll,TESSARINE.CHM,fileversion.ini,Skins,Sound} "$demo/"
program="$demo/Tessarine.exe"

quietly() { "$@" </dev/null >/dev/null 2>&1; }
firewall_pid=""
player_pid=""
finish() {
    trap - EXIT INT TERM
    echo
    [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null
    quietly wine "$build/bin/DemoWindow.exe" exit || true
    [ -n "$firewall_pid" ] && wait "$firewall_pid" 2>/dev/null
    quietly wine "$program" -remove || true
    echo "Tessarine has ended and its filter entries are removed from $WINEPREFIX."
    wine_session_stop
}
trap finish EXIT
trap 'exit 130' INT TERM

shot_number=0
shoot() {
    [ "$virtual" = 1 ] || return 0
    shot_number=$((shot_number + 1))
    import -display "$DISPLAY" -window root "$(printf '%s/%02d-%s.png' "$shots" "$shot_number" "$1")" 2>/dev/null || true
}

quietly wine "$program" -install
echo "Installed the filter entries into the Wine prefix $WINEPREFIX"
wine "$program" </dev/null >/dev/null 2>&1 &
firewall_pid=$!
quietly wine "$build/bin/DemoWindow.exe" open || { echo "The main window did not come." >&2; exit 1; }
shoot main-window
if [ "$virtual" = 1 ]; then
    if [ "${TESSARINE_VIRTUAL_DISPLAY:-0}" = 1 ]; then
        echo "Tessarine runs on the virtual display $DISPLAY, as TESSARINE_VIRTUAL_DISPLAY=1 asks."
    else
        echo "No display was found: Tessarine runs on the virtual display $DISPLAY."
    fi
fi
echo "Tessarine is running; the scenario plays. Ctrl+C ends it."

wine "$build/bin/ScenarioPlayer.exe" "$(winepath -w "$top/standins/demo.scenario")" </dev/null >"$demo/scenario.log" 2>&1 &
player_pid=$!
# While the scenario plays, a shot every few seconds shows the queries rising, the
# connections in the net-state view and the block's alert. Nobody watches a virtual
# display, so the script answers its queries after their shot.
while kill -0 "$player_pid" 2>/dev/null; do
    sleep 3
    shoot scenario
    [ "$virtual" = 1 ] && quietly wine "$build/bin/DemoWindow.exe" answer
done
played=0
wait "$player_pid" || played=$?
player_pid=""
if [ "$played" = 0 ]; then
    echo "The scenario has played; the firewall keeps running."
else
    echo "The scenario stopped early (scenario player exit code $played):" >&2
    cat "$demo/scenario.log" >&2
fi
quietly wine "$build/bin/DemoWindow.exe" tab logs && shoot log-view
quietly wine "$build/bin/DemoWindow.exe" tab programs && shoot program-filter
quietly wine "$build/bin/DemoWindow.exe" tab netstate && shoot net-state
if [ "$virtual" = 1 ] && quietly wine "$build/bin/DemoWindow.exe" about open; then
    shoot about
    quietly wine "$build/bin/DemoWindow.exe" about close || true
fi
[ "$virtual" = 1 ] && echo "Screenshots of the virtual display are in $shots"
wait "$firewall_pid" || true
firewall_pid=""
