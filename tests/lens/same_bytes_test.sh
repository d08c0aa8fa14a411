#!/usr/bin/env bash
# Glyphlens.exe under Wine writes the same bytes as the native Glyphlens for
# the game's texts: previews on screens that stretch the design space by
# fractions (every glyph sampled between texels), one over the other as its
# ground, and the layout's JSON and the check.
# Usage: same_bytes_test.sh NATIVE_GLYPHLENS MAKE_SAMPLE_FONTS WINE_RUN GLYPHLENS_EXE
set -euo pipefail
native=$1 make_fonts=$2 wine_run=$3 exe=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/native" "$work/windows"
"$make_fonts" "$work/native" >/dev/null
"$native" suggest "$work/native/fonts.txd" "$work/native/base.txt" --gap 1 --out "$work/native/table.txt" >/dev/null
# A text file of two keys, written byte by byte: "Press ~h~TAB~w~ now" and "*hidden".
printf 'TKEY\030\000\000\000\000\000\000\000HELP\000\000\000\000\050\000\000\000HIDE\000\000\000\000TDAT\070\000\000\000' \
  > "$work/native/texts.gxt"
for c in P r e s s ' ' '~' h '~' T A B '~' w '~' ' ' n o w; do printf '%s\000' "$c"; done >> "$work/native/texts.gxt"
printf '\000\000' >> "$work/native/texts.gxt"
for c in '*' h i d d e n; do printf '%s\000' "$c"; done >> "$work/native/texts.gxt"
printf '\000\000' >> "$work/native/texts.gxt"
cp "$work/native/fonts.txd" "$work/native/table.txt" "$work/native/texts.gxt" "$work/windows/"
run() {
  local side=$1 out=$2; shift 2
  if [ "$side" = native ]; then (cd "$work/$side" && "$native" "$@" > "$out")
  else (cd "$work/$side" && "$wine_run" "$exe" "$@" | tr -d '\r' > "$out"); fi
}
for side in native windows; do
  run "$side" help.log preview fonts.txd table.txt --style help --gxt texts.gxt --key HELP --screen 1001x707 --out help.png
  run "$side" subtitle.log preview fonts.txd table.txt --style subtitle --screen 1001x707 --ground help.png \
    --text "Where have you been? The boss wants a word with you." --out subtitle.png
  run "$side" pager.log preview fonts.txd table.txt --style pager --screen 333x250 --text "MEET ME AT THE DOCKS" \
    --out pager.png
  run "$side" layout.json layout --style big4 --table table.txt --text "Justified, centred, wrapped text" --json
  run "$side" check.txt check texts.gxt --table table.txt --fonts fonts.txd --style help --style zone --style menu-item
done
failed=0
for file in help.png subtitle.png pager.png layout.json check.txt; do
  if cmp -s "$work/native/$file" "$work/windows/$file"; then
    echo "same bytes: $file ($(stat -c %s "$work/native/$file") bytes)"
  else
    echo "$file differs between the native and the Windows build"
    failed=1
  fi
done
exit $failed
