#!/usr/bin/env bash
# Takes docs/studio.png, the README's picture of Glyphstudio's page, and
# docs/studio-problems.png, its Game texts panel, in Chromium from the
# project's sample folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cmake --preset default >/dev/null
cmake --build --preset default --target Glyphstudio make_sample Glyphwright >/dev/null
[ -d tests/studio/browser/node_modules ] || (cd tests/studio/browser && npm ci --no-audit --no-fund >/dev/null)
mkdir -p docs
GLYPHSTUDIO_PROGRAM=$root/build/default/studio/Glyphstudio GLYPHWRIGHT_NATIVE_BUILD=$root/build/default \
  node tests/studio/browser/studio_picture.mjs "$root/docs/studio.png"
GLYPHSTUDIO_PROGRAM=$root/build/default/studio/Glyphstudio GLYPHWRIGHT_NATIVE_BUILD=$root/build/default \
  node tests/studio/browser/studio_texts_picture.mjs "$root/docs/studio-problems.png"
