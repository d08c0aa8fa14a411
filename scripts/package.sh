#!/usr/bin/env bash
# Builds the 32-bit Windows programs and packs the release for players and
# translators (the programs, the read-mes, the example maps):
# dist/Glyphwright-1.2-win32.zip (or in the folder given). Prints the zip's
# name, then each file it holds with its size in KiB (1024 bytes, rounded), the
# lines the README's size list shows.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-dist}
bash scripts/install-deps.sh release
cmake --preset windows-x86 >/dev/null
cmake --build --preset windows-x86 --target Glyphwright Glyphprobe Glyphscout Glyphlive Glyphlens Glyphforge Glyphstudio >/dev/null
mkdir -p "$out"
zipfile=$(cd "$out" && pwd)/Glyphwright-1.2-win32.zip
rm -f "$zipfile"
zip -q -j -X "$zipfile" \
  build/windows-x86/editor/Glyphwright.exe \
  build/windows-x86/ingame/Glyphprobe.dll \
  build/windows-x86/ingame/Glyphprobe.asi \
  build/windows-x86/scout/Glyphscout.exe \
  build/windows-x86/live/Glyphlive.asi \
  build/windows-x86/live/Glyphlive.dll \
  build/windows-x86/lens/Glyphlens.exe \
  build/windows-x86/forge/Glyphforge.exe \
  build/windows-x86/studio/Glyphstudio.exe \
  package/IntrvlAddr.dat \
  package/README-players.txt \
  package/README-translators.txt \
  docs/*.map
echo "$zipfile"
unzip -l "$zipfile" | awk '$4 ~ /^[A-Za-z]/ && $1 ~ /^[0-9]+$/ {
  kib = int(($1 + 512) / 1024); if (kib < 1) kib = 1
  printf "%-20s %5d KiB\n", $4, kib
}'
