#!/usr/bin/env bash
# The release package is made by its one command and holds what players need.
set -euo pipefail
source_dir=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bash "$source_dir/scripts/package.sh" "$out" >/dev/null
listing=$(cd "$out" && zip -sf Glyphwright-1.2-win32.zip | sed -n 's/^  //p' | sort | tr '\n' ' ')
expected="Glyphforge.exe Glyphlens.exe Glyphlive.asi Glyphlive.dll Glyphprobe.asi Glyphprobe.dll Glyphscout.exe Glyphstudio.exe Glyphwright.exe IntrvlAddr.dat README-players.txt "
if [ "$listing" != "$expected" ]; then
  echo "zip holds: $listing"
  echo "expected:  $expected"
  exit 1
fi
echo "package holds: $listing"

# Its programs run on Windows XP and carry no symbols or debug data.
unzip -q "$out/Glyphwright-1.2-win32.zip" -d "$out/unpacked"
binaries=$(ls "$out"/unpacked/*.exe "$out"/unpacked/*.dll "$out"/unpacked/*.asi)
bash "$source_dir/tests/windows_imports_test.sh" $binaries
for binary in $binaries; do
  if i686-w64-mingw32-objdump -h "$binary" | grep -q '\.debug_'; then
    echo "$binary carries debug data"
    exit 1
  fi
  if [ -n "$(i686-w64-mingw32-nm "$binary" 2>/dev/null)" ]; then
    echo "$binary carries symbols"
    exit 1
  fi
done
ls -l $binaries | awk '{ printf "%-20s %8d bytes\n", $NF, $5 }' | sed "s|$out/unpacked/||"
