#!/usr/bin/env bash
# Glyphstudio's own figures on the game's three font textures as PAL8 glyph
# sheets (BANK's font2 1024 x 1024, HEADING's font1 512, PAGER's 256): the
# median time of 21 requests of BANK's texture and of 21 previews (all fonts,
# the default text), from sending to the last byte of the PNG over curl, and
# the program's peak memory (VmHWM) after them.
# Usage: studio_program.sh NATIVE_BUILD_DIR WORK_DIR
set -euo pipefail
bin=$1
work=$2/studio
mkdir -p "$work/models"
"$bin/bench/bench_make_inputs" txd-fonts "$work/models/fonts.txd"
cd "$work"
"$bin/studio/Glyphstudio" --no-browser --port 0 >address.txt &
pid=$!
for _ in $(seq 100); do grep -q token= address.txt 2>/dev/null && break; sleep 0.05; done
url=$(sed -n '1s/^Glyphstudio: \(http:[^?]*\)?token=.*/\1/p' address.txt)
token=$(sed -n '1s/.*token=//p' address.txt)
api() { curl -s -H "X-Glyphstudio-Token: $token" "$@"; }
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%d", v[int((NR + 1) / 2)] * 1000 }'; }
fonts='{"prop":['$(seq -s, 192 | sed 's/[0-9]\+/14/g')'],"unprop":20}'
echo "{\"font\":\"all\",\"fonts\":[$fonts,$fonts,$fonts]}" >preview.json
texture=$(for _ in $(seq 21); do api -o /dev/null -w '%{time_total}\n' "${url}api/texture/bank.png"; done | median)
preview=$(for _ in $(seq 21); do api -o /dev/null -w '%{time_total}\n' -d @preview.json "${url}api/preview"; done | median)
status=$(api -o /dev/null -w '%{http_code}' -d @preview.json "${url}api/preview")
peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
api -o /dev/null -d '{}' "${url}api/quit"
wait "$pid"
[ "$status" = 200 ] || { echo "Glyphstudio's preview answered $status"; exit 1; }
printf '%-34s median %4d ms %27s\n' "Glyphstudio, BANK's texture" "$texture" ""
printf '%-34s median %4d ms %27s %8s MiB peak\n' "Glyphstudio, a preview (all fonts)" "$preview" "" "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')"
