#!/usr/bin/env bash
# Installs the stand-in filter side into the Wine prefix that $WINEPREFIX names
# (already booted; scripts/wine-session.sh calls this and then reboots the prefix so
# that the driver service starts). Safe to run again: the driver file is refreshed,
# the service key rewritten, and the Winsock catalog written only when it is missing.
#
#   bash standins/install-standins.sh BUILD_DIR
set -euo pipefail

if [ $# -ne 1 ] || [ -z "${WINEPREFIX:-}" ]; then
    echo "usage: WINEPREFIX=... $0 BUILD_DIR" >&2
    exit 2
fi
bin="$1/bin"
# A build of a single target may not have made the stand-ins yet.
if [ ! -f "$bin/QLMStandin.sys" ] || [ ! -f "$bin/StandinSetup.exe" ]; then
    cmake --build "$1" --target QLMStandin StandinSetup >&2
fi

drivers="$WINEPREFIX/drive_c/windows/system32/drivers"
mkdir -p "$drivers"
cp -f "$bin/QLMStandin.sys" "$drivers/QLMStandin.sys"

wine "$bin/StandinSetup.exe" </dev/null
