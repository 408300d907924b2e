#!/usr/bin/env bash
# Runs one test program under Wine for ctest, its output through a file. The first
# program that needs a desktop makes Wine start its desktop process, which inherits
# that program's standard handles and lives on while any windowed program of the
# prefix runs; given ctest's pipe, it would keep ctest waiting on a finished test.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
wine "$@" >"$out" 2>&1 </dev/null
rc=$?
cat "$out"
exit "$rc"
