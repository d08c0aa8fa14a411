#!/usr/bin/env bash
# Glyphstudio's own figures on the game's three font textures as PAL8 glyph
# sheets (BANK's font2 1024 x 1024, HEADING's font1 512, PAGER's 256): the
# median time of 21 requests of BANK's texture and of 21 previews (all fonts,
# the default text), from sending to the last byte of the PNG over curl; 21
# checks of a text file of 256 KiB in the help box and the subtitles, and 21
# subtitles of it drawn on a 1920 x 1080 screen, to the last byte of the
# answer; and the program's peak memory (VmHWM) after them; then a preview
# drawn cut at the picture limits and one refused for its lines, and the peak
# after those.
# Usage: studio_program.sh NATIVE_BUILD_DIR WORK_DIR
set -euo pipefail
bin=$1
work=$2/studio
mkdir -p "$work/models"
"$bin/bench/bench_make_inputs" txd-fonts "$work/models/fonts.txd"
"$bin/bench/bench_make_inputs" gxt "$work/american.gxt"
cd "$work"
"$bin/studio/Glyphstudio" --no-browser --port 0 >address.txt &
pid=$!
for _ in $(seq 100); do grep -q token= address.txt 2>/dev/null && break; sleep 0.05; done
url=$(sed -n '1s/^Glyphstudio: \(http:[^?]*\)?token=.*/\1/p' address.txt)
token=$(sed -n '1s/.*token=//p' address.txt)
api() { curl -s -H "X-Glyphstudio-Token: $token" "$@"; }
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%d", v[int((NR + 1) / 2)] * 1000 }'; }
# timed N CURL-ARGUMENTS...: the median of N requests, in ms.
timed() { local n=$1; shift; for _ in $(seq "$n"); do api -o /dev/null -w '%{time_total}\n' "$@"; done | median; }
fonts='{"prop":['$(seq -s, 192 | sed 's/[0-9]\+/14/g')'],"unprop":20}'
echo "{\"font\":\"all\",\"fonts\":[$fonts,$fonts,$fonts]}" >preview.json
texture=$(timed 21 "${url}api/texture/bank.png")
preview=$(timed 21 -d @preview.json "${url}api/preview")
echo "{\"gxt\":\"american.gxt\",\"fonts\":[$fonts,$fonts,$fonts]}" >check.json
echo "{\"gxt\":\"american.gxt\",\"key\":\"K00007\",\"style\":\"subtitle\",\"screen\":\"1920x1080\",\"fonts\":[$fonts,$fonts,$fonts]}" >styled.json
check=$(timed 21 -d @check.json "${url}api/check")
styled=$(timed 21 -d @styled.json "${url}api/preview")
checked=$(api -o /dev/null -w '%{http_code}' -d @check.json "${url}api/check")
drawn=$(api -o /dev/null -w '%{http_code}' -d @styled.json "${url}api/preview")
status=$(api -o /dev/null -w '%{http_code}' -d @preview.json "${url}api/preview")
peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
# At the picture limits: BANK's A 65535 wide in 100 lines, drawn cut at 64
# megapixels; and 520 000 lines, refused before any is laid out (median of 5).
wide='{"prop":['$(seq -s, 192 | sed 's/[0-9]\+/14/g; s/^\(\([0-9]*,\)\{33\}\)14/\165535/')'],"unprop":20}'
echo "{\"font\":\"bank\",\"fonts\":[$wide,$fonts,$fonts],\"text\":\"$(printf 'AAAA\\n%.0s' $(seq 100))\"}" >cut.json
echo "{\"font\":\"all\",\"fonts\":[$fonts,$fonts,$fonts],\"text\":\"$(head -c 520000 /dev/zero | sed 's/\x0/\\n/g')\"}" >lines.json
cut=$(timed 5 -d @cut.json "${url}api/preview")
cut_status=$(api -o /dev/null -w '%{http_code}' -D cut.head -d @cut.json "${url}api/preview")
refused=$(timed 5 -d @lines.json "${url}api/preview")
refused_status=$(api -o /dev/null -w '%{http_code}' -d @lines.json "${url}api/preview")
limit_peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
api -o /dev/null -d '{}' "${url}api/quit"
wait "$pid"
[ "$status" = 200 ] || { echo "Glyphstudio's preview answered $status"; exit 1; }
[ "$checked" = 200 ] && [ "$drawn" = 200 ] || { echo "Glyphstudio's check answered $checked, its styled preview $drawn"; exit 1; }
[ "$cut_status" = 200 ] && grep -qi '^X-Glyphstudio-Cut:' cut.head || { echo "the wide preview was not drawn cut ($cut_status)"; exit 1; }
[ "$refused_status" = 400 ] || { echo "the preview of 520 000 lines answered $refused_status"; exit 1; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
printf '%-34s median %4d ms %27s\n' "Glyphstudio, BANK's texture" "$texture" ""
printf '%-34s median %4d ms\n' "Glyphstudio, a preview (all fonts)" "$preview"
printf '%-34s median %4d ms\n' "Glyphstudio, a check (256 KiB GXT)" "$check"
printf '%-34s median %4d ms %27s %8s MiB peak\n' "Glyphstudio, a subtitle 1920x1080" "$styled" "" "$(mib "$peak")"
printf '%-34s median %4d ms %27s %8s MiB peak\n' "Glyphstudio, a preview cut at 64 Mpx" "$cut" "" "$(mib "$limit_peak")"
printf '%-34s median %4d ms\n' "Glyphstudio, 520 000 lines refused" "$refused"
