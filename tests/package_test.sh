#!/usr/bin/env bash
# The release package is made by its one command and holds what players need.
set -euo pipefail
source_dir=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bash "$source_dir/scripts/package.sh" "$out" >/dev/null
listing=$(cd "$out" && zip -sf Glyphwright-1.2-win32.zip | sed -n 's/^  //p' | sort | tr '\n' ' ')
expected="Glyphprobe.asi Glyphprobe.dll Glyphscout.exe Glyphwright.exe IntrvlAddr.dat README-players.txt "
if [ "$listing" != "$expected" ]; then
  echo "zip holds: $listing"
  echo "expected:  $expected"
  exit 1
fi
echo "package holds: $listing"
