#!/usr/bin/env bash
# Draws docs/preview.png, the README's picture: the sample fonts the project
# draws itself, their widths suggested by Glyphlens, compared with a table of
# 16 for every width.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target Glyphlens make_sample_fonts >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/default/tools/make_sample_fonts "$work"
build/default/lens/Glyphlens suggest "$work/fonts.txd" "$work/base.txt" --gap 2 --out "$work/suggested.txt" >/dev/null
mkdir -p docs
build/default/lens/Glyphlens preview "$work/fonts.txd" "$work/suggested.txt" --compare "$work/base.txt" \
  --text "Glyphlens: widths from glyphs" --out docs/preview.png
