#!/usr/bin/env bash
# Builds the 32-bit Windows programs and packs the release for players:
# dist/Glyphwright-1.2-win32.zip (or in the folder given).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-dist}
bash scripts/install-deps.sh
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
  package/README-players.txt
echo "$zipfile"
