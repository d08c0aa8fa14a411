#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly, in the prefix WINEPREFIX names
# (one per build folder; made on first use).
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-glyphwright}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec wine "$@"
