#!/usr/bin/env bash
# Runs a Windows program under Wine, in a Wine prefix of the build tree's own (never the user's
# ~/.wine), made the first time it is asked for:
#
#   tests/windows/wine_run.sh PREFIX PROGRAM.exe ARGS...
#
# The exit code is the program's. Wine's own messages are off (WINEDEBUG=-all) unless the
# environment asks for some; its .NET and browser components are never offered for download.
set -euo pipefail
prefix="$1"
shift
export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [[ ! -f "$prefix/.made" ]]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [[ ! -f "$prefix/.made" ]]; then
      wineboot --init >/dev/null 2>&1 </dev/null || true
      wineserver --wait || true
      touch "$prefix/.made"
    fi
  ) 9>"$prefix.lock"
fi
exec wine "$@"
