#!/usr/bin/env bash
# Makes the quick start's sample game folder FOLDER (made when missing; files
# already there are kept): the font textures models/fonts.txd drawn by
# Glyphforge from DejaVu Sans with the widths it gives them (sample-game.txt),
# a substitute game executable whose block holds those widths, and its
# IntrvlAddr.dat; a small text file of the game's, TEXT/american.gxt; and the
# font itself in fonts/ for the Forge panel.
#   scripts/make-sample-folder.sh FOLDER [BUILD]   (BUILD: default build/default, built already)
set -euo pipefail
folder=$1
build=$(realpath "${2:-$(dirname "$0")/../build/default}")
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
mkdir -p "$folder/models" "$folder/fonts"
cd "$folder"
if [ ! -f models/fonts.txd ]; then
  "$build/forge/Glyphforge" "$font" --map game --out models/fonts.txd --widths sample-game.txt >/dev/null
fi
"$build/tools/make_sample" --widths sample-game.txt --texts
[ -f fonts/DejaVuSans.ttf ] || cp "$font" fonts/DejaVuSans.ttf
