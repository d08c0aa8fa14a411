#!/usr/bin/env bash
# Runs the page's tests in Chromium and Firefox ESR against one Glyphstudio:
#   scripts/browser-tests.sh [PROGRAM]
# PROGRAM: build/default/studio/Glyphstudio (the default), or a Glyphstudio.exe,
# which runs under Wine in WINEPREFIX (default: the prefix beside its build).
# The sample tools and the editor come from GLYPHWRIGHT_NATIVE_BUILD (default build/default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/default/studio/Glyphstudio}")
tests=$root/tests/studio/browser
[ -d "$tests/node_modules" ] || (cd "$tests" && npm ci --no-audit --no-fund >/dev/null)
export GLYPHSTUDIO_PROGRAM=$program
export GLYPHWRIGHT_NATIVE_BUILD=${GLYPHWRIGHT_NATIVE_BUILD:-$root/build/default}
case $program in
  *.exe) export WINEPREFIX=${WINEPREFIX:-$(dirname "$(dirname "$program")")/wineprefix} ;;
esac
cd "$tests"
# The two browsers' files run side by side; the cases within each run in turn.
exec node --test --test-concurrency=2 chromium.test.mjs firefox.test.mjs
