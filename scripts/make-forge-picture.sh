#!/usr/bin/env bash
# Draws docs/forge-russian.png, the translators' picture in the README: a
# Russian dictionary and widths made by Glyphforge from DejaVu Sans, drawn by
# Glyphlens preview through the same map.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target Glyphforge Glyphlens >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/default/forge/Glyphforge /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --map russian \
  --out "$work/fonts.txd" --widths "$work/fonts.txt" >/dev/null
mkdir -p docs
build/default/lens/Glyphlens preview "$work/fonts.txd" "$work/fonts.txt" --map russian --font bank \
  --text "$(printf 'Съешь же этих мягких французских булок, да выпей чаю.\nГлифы и ширины из DejaVu Sans: ABC abc 0123')" \
  --out docs/forge-russian.png
