#!/usr/bin/env bash
# Glyphforge.exe under Wine writes the same bytes as the native Glyphforge:
# the same font drawn in both, with and without a base, all three fonts.
# Usage: same_bytes_test.sh NATIVE_GLYPHFORGE WINE_RUN GLYPHFORGE_EXE FONT.TTF
set -euo pipefail
native=$1 wine_run=$2 exe=$3 font=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/native" "$work/windows"
for side in native windows; do
  cp "$font" "$work/$side/font.ttf"
  printf '128 U+015A\n151 U+015B\n65 U+0416\n' > "$work/$side/polish.map"
done
run() {
  local side=$1; shift
  if [ "$side" = native ]; then (cd "$work/$side" && "$native" "$@" >/dev/null)
  else (cd "$work/$side" && "$wine_run" "$exe" "$@" >/dev/null); fi
}
for side in native windows; do
  run "$side" font.ttf --map russian --out new.txd --widths new.txt
  run "$side" font.ttf --map polish.map --base new.txd --base-table new.txt --out over.txd --widths over.txt
  run "$side" font.ttf --map game --font heading --em heading=37 --out em.txd --widths em.txt
done
failed=0
for file in new.txd new.txt over.txd over.txt em.txd em.txt; do
  if cmp -s "$work/native/$file" "$work/windows/$file"; then
    echo "same bytes: $file ($(stat -c %s "$work/native/$file") bytes)"
  else
    echo "$file differs between the native and the Windows build"
    failed=1
  fi
done
exit $failed
