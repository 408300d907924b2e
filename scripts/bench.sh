#!/usr/bin/env bash
# Builds everything and runs every benchmark program (build/bin/*_bench.exe) in one Wine
# session on a virtual display. Each program prints one line per measure: name, figure,
# the reference measured in the same run, the ratio and the goal with its verdict, either
# tab-separated or as "NAME FIGURE UNIT   REFERENCE FIGURE UNIT   ratio R   goal GOAL"
# (UNIT ms, MB or %). The script gathers every program's measures into one table; their
# own output is kept in build/bench-output.txt. Not part of CI.
#   scripts/bench.sh [benchmark name...]     e.g. scripts/bench.sh grid_bench
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"

"$top/scripts/build.sh" "$build" >/dev/null

# The wineserver and the programs share one CPU: a round trip between CPUs costs more
# than the work measured. Everything started from here on inherits the pinning.
cpu=${BENCH_CPU:-$(( $(nproc) - 1 ))}
taskset -cp "$cpu" $$ >/dev/null

export TESSARINE_VIRTUAL_DISPLAY=1
. "$top/scripts/wine-session.sh"
wine_session_start "$build"
trap wine_session_stop EXIT
# Benchmarks that count the wineserver's CPU read it from /proc by this id: the server of
# this prefix works in the folder named after the prefix's device and inode.
server_dir=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
for pid in $(pgrep -x 'wineserver(32|64)?' || true); do
    case "$(readlink "/proc/$pid/cwd" 2>/dev/null)" in
        */"$server_dir") export BENCH_WINESERVER_PID=$pid ;;
    esac
done

if [ "$#" -gt 0 ]; then
    programs=()
    for name in "$@"; do programs+=("$build/bin/${name%.exe}.exe"); done
else
    programs=("$build"/bin/*_bench.exe)
fi
# One row per measure; a line of no known form (a benchmark's complaint) goes to stderr.
table() {
    perl -ne '
        s/\r?\n$//;
        BEGIN { $unit = qr/(?:ms|MB|%)/ }
        if (/^== (.*)/) { $program = $1; next }
        my @fields = split /\t/;
        @fields = ($1, $2, $3, $4, $5)
            if @fields != 5 && /^(.+?)\s+(\d[\d.]* $unit)\s+(.+?\s+\d[\d.]* $unit)\s+ratio\s+([\d.]+)\s+goal\s+(.+?)\s*$/;
        if (@fields == 5) { print join("\t", map { s/\s+/ /gr } @fields), "\n"; next }
        print STDERR "$program: $_\n" if length;
    ' | { printf 'measure\tfigure\treference\tratio\tgoal\n'; cat; } | column -t -s $'\t'
}

output="$build/bench-output.txt"
: >"$output"
status=0
for program in "${programs[@]}"; do
    [ -f "$program" ] || { echo "no benchmark $program" >&2; status=1; continue; }
    echo "== $(basename "$program" .exe)" >>"$output"
    wine "$program" </dev/null 2>/dev/null >>"$output" || status=1
done
table <"$output"
exit "$status"
