#!/usr/bin/env bash
# Runs a Windows program under Wine (wine64) in $WINEPREFIX, with Wine's output
# written to files and shown afterwards: a pipe given to Wine may be held open
# by processes it starts, and its reader would wait for them.
set -uo pipefail
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
WINEDEBUG="${WINEDEBUG:--all}" /usr/lib/wine/wine64 "$@" >"$out" 2>"$err" </dev/null
status=$?
cat "$out"
cat "$err" >&2
exit $status
