#!/usr/bin/env bash
# Builds Glyphstudio and starts it in sample-run/, a sample game folder
# (scripts/make-sample-folder.sh: the fonts drawn from DejaVu Sans and their
# widths, a substitute game executable with its IntrvlAddr.dat, a small text
# file of the game's and a font for the Forge panel), opening the page in the
# default browser; other arguments go on to Glyphstudio (--no-browser, --port
# N). With --console, the console editor instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh native
cmake --preset default >/dev/null
mkdir -p sample-run
if [ "${1:-}" = --console ]; then
  cmake --build --preset default --target Glyphwright Glyphforge make_sample >/dev/null
  bash scripts/make-sample-folder.sh sample-run
  cd sample-run
  echo "In $(pwd): answer 2 and 0 to export sample-game.exe's fonts to sample-game.txt;"
  echo "edit that file, then run this again and answer 1 and 0 to import it."
  echo
  exec ../build/default/editor/Glyphwright
fi
cmake --build --preset default --target Glyphstudio Glyphforge make_sample >/dev/null
bash scripts/make-sample-folder.sh sample-run
cd sample-run
echo "Glyphstudio in $(pwd); Ctrl+C ends it. (./scripts/try-sample.sh --console starts the console editor.)"
exec ../build/default/studio/Glyphstudio . "${@}"
