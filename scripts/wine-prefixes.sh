#!/usr/bin/env bash
# Makes the Wine prefixes the Windows tests use, once, before they run in
# parallel: root's, and one for the unprivileged user nobody (when we are root).
set -eu
root_prefix=$1
nobody_prefix=$2
here=$(dirname "$0")
WINEPREFIX=$root_prefix "$here/wine-run.sh" wineboot -i >/dev/null 2>&1 || true
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  mkdir -p "$nobody_prefix"
  chown 65534:65534 "$nobody_prefix"
  setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$nobody_prefix" WINEPREFIX="$nobody_prefix" \
    "$here/wine-run.sh" wineboot -i >/dev/null 2>&1 || true
fi
