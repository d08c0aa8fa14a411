#!/usr/bin/env bash
# The release package is made by its one command and holds what players need.
set -euo pipefail
source_dir=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
sizes=$(bash "$source_dir/scripts/package.sh" "$out" | tail -n +2)
listing=$(cd "$out" && zip -sf Glyphwright-1.2-win32.zip | sed -n 's/^  //p' | sort | tr '\n' ' ')
maps=$(cd "$source_dir/docs" && ls ./*.map | sed 's|^\./||' | tr '\n' ' ')
expected=$(echo "Glyphforge.exe Glyphlens.exe Glyphlive.asi Glyphlive.dll Glyphprobe.asi Glyphprobe.dll Glyphscout.exe Glyphstudio.exe Glyphwright.exe IntrvlAddr.dat README-players.txt README-translators.txt $maps" | tr ' ' '\n' | grep . | sort | tr '\n' ' ')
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

# The size list of docs/figures.md is what package.sh printed, each size within 3 % (at
# least 1 KiB) of the zip's, so that a small change need not rewrite it.
readme_sizes=$out/readme-sizes
grep -E '^ *[A-Za-z][A-Za-z0-9_.-]* +[0-9]+ KiB$' "$source_dir/docs/figures.md" >"$readme_sizes" || true
awk '
  FILENAME == ARGV[1] { readme[$1] = $2; next }
  { zipped[$1] = 1
    if (!($1 in readme)) { print "docs/figures.md lists no size for " $1; bad = 1; next }
    slack = $2 * 0.03; if (slack < 1) slack = 1
    if (readme[$1] < $2 - slack || readme[$1] > $2 + slack) { print "docs/figures.md: " $1 " " readme[$1] " KiB, the zip: " $2 " KiB"; bad = 1 } }
  END { for (name in readme) if (!(name in zipped)) { print "docs/figures.md lists " name ", which the zip lacks"; bad = 1 }
        exit bad }' "$readme_sizes" - <<<"$sizes"
echo "docs/figures.md sizes match the zip's:"
echo "$sizes"
