#!/usr/bin/env bash
# Soaks the firewall program under a flooding filter side: eight scenario players churn
# all 1,024 session slots side by side while a user answers every query window, for
# TESSARINE_SOAK_MINUTES minutes (30 by default), then checks that every answer reached
# its request, every slot was freed, every block was logged, the main window answered
# within two seconds throughout and the corner never held more than its few windows.
# Runs in the build tree's Wine prefix on a virtual display; not part of CI, and not to
# be run beside scripts/test.sh on the same build tree.
#   scripts/soak.sh [minutes]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"
export TESSARINE_SOAK_MINUTES=${1:-${TESSARINE_SOAK_MINUTES:-30}}

"$top/scripts/build.sh" "$build" >/dev/null

export TESSARINE_VIRTUAL_DISPLAY=1
. "$top/scripts/wine-session.sh"
wine_session_start "$build"
trap wine_session_stop EXIT

# The players report every step done; only their complaints and the soak's own lines stay.
wine "$build/bin/app_soak.exe" 2>&1 | tr -d '\r' | { grep -av ' done$' || true; }
exit "${PIPESTATUS[0]}"
