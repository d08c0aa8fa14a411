#!/usr/bin/env bash
# Builds the editor and starts it in sample-run/ on a substitute game executable.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh native
cmake --preset default >/dev/null
cmake --build --preset default --target Glyphwright make_sample >/dev/null
mkdir -p sample-run
cd sample-run
../build/default/tools/make_sample
echo "In $(pwd): answer 2 and 0 to export sample-game.exe's fonts to sample-game.txt;"
echo "edit that file, then run this again and answer 1 and 0 to import it."
echo
exec ../build/default/editor/Glyphwright
