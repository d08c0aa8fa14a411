#!/usr/bin/env bash
# Draws docs/game-texts.png, the README's picture of the game's own texts: a
# help box and a subtitle on a 640 x 480 screen, in the sample fonts the
# project draws itself with the widths Glyphlens suggests for them. The help
# box is drawn first; the subtitle is drawn over it as its ground.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target Glyphlens make_sample_fonts >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lens=build/default/lens/Glyphlens
build/default/tools/make_sample_fonts "$work"
"$lens" suggest "$work/fonts.txd" "$work/base.txt" --gap 2 --out "$work/suggested.txt" >/dev/null
"$lens" preview "$work/fonts.txd" "$work/suggested.txt" --style help --screen 640x480 \
  --text "Press ~h~TAB~w~ to see the map. Drive to the ~y~yellow~w~ blip to start the job." --out "$work/help.png" >/dev/null
mkdir -p docs
"$lens" preview "$work/fonts.txd" "$work/suggested.txt" --style subtitle --screen 640x480 --ground "$work/help.png" \
  --text "Where have you been? The boss wants a word with you, and he does not like to wait." \
  --out docs/game-texts.png >/dev/null
