#!/usr/bin/env bash
# Figures for every program, whole process, on this machine: the console
# editor's export and import of a table, its reading of table texts of 25, 50
# and 100 MiB (mostly comments and junk lines) and of target lists of 250 000,
# 500 000 and 1 000 000 entries; Glyphscout, Glyphlens, Glyphforge,
# Glyphstudio's answers and Glyphlive's latency; with Chromium and the browser
# tests' modules (tests/studio/browser/node_modules: scripts/install-deps.sh,
# or npm ci there) also Glyphstudio's page. Prints time, throughput and peak
# memory (maximum resident set size) in MiB.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cmake --preset default >/dev/null
cmake --build --preset default --target Glyphwright Glyphscout Glyphlive Glyphlens Glyphforge substitute_game_linux \
  bench_measure bench_make_inputs bench_live_latency bench_png_rows bench_styled_preview \
  Glyphstudio make_sample >/dev/null
bin=$root/build/default
editor=$bin/editor/Glyphwright
scout=$bin/scout/Glyphscout
measure=$bin/bench/bench_measure
make_inputs=$bin/bench/bench_make_inputs
work=$root/build/bench
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT  # some 300 MB of inputs
cd "$work"

printf '2\n0\n' > export.answers
printf '1\n0\n' > import.answers
printf '3\n' > load-only.answers

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(free -g | awk '/Mem:/ {print $2}') GiB"
echo

# A peak in KiB, as the system counts it, in MiB.
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# median of five runs: seconds and peak KiB
median_run() {
  local dir=$1 answers=$2
  for _ in 1 2 3 4 5; do "$measure" "$dir" "$work/$answers" "$editor"; done | sort -n | sed -n 3p
}

mkdir -p table
"$make_inputs" game table/game.exe
echo "table game.exe 0x800" > table/IntrvlAddr.dat
read -r seconds peak status < <(median_run table export.answers)
printf '%-34s %8.3f s %33s %8s MiB\n' "export of one table" "$seconds" "" "$(mib "$peak")"
read -r seconds peak status < <(median_run table import.answers)
printf '%-34s %8.3f s %33s %8s MiB\n' "import of one table" "$seconds" "" "$(mib "$peak")"

for megabytes in 25 50 100; do
  mkdir -p "text$megabytes"
  cp table/game.exe table/IntrvlAddr.dat "text$megabytes/"
  "$make_inputs" text "$megabytes" "text$megabytes/game.txt"
  bytes=$(stat -c %s "text$megabytes/game.txt")
  read -r seconds peak status < <("$measure" "text$megabytes" "$work/import.answers" "$editor")
  [ "$status" = 0 ] || { echo "import of the $megabytes MB text failed"; exit 1; }
  throughput=$(awk -v b="$bytes" -v s="$seconds" 'BEGIN { printf "%.0f", b / 1048576 / s }')
  printf '%-34s %8.3f s %12s MiB/s %14s %8s MiB\n' "import reading a $megabytes MiB text" "$seconds" "$throughput" "" "$(mib "$peak")"
done

for entries in 250000 500000 1000000; do
  mkdir -p "list$entries"
  "$make_inputs" list "$entries" "list$entries/IntrvlAddr.dat"
  read -r seconds peak status < <("$measure" "list$entries" "$work/load-only.answers" "$editor")
  [ "$status" = 0 ] || { echo "loading the list of $entries failed"; exit 1; }
  rate=$(awk -v n="$entries" -v s="$seconds" 'BEGIN { printf "%.0f", n / s }')
  printf '%-34s %8.3f s %12s entries/s %10s %8s MiB\n' "loading a list of $entries" "$seconds" "$rate" "" "$(mib "$peak")"
done

# Glyphscout reads only the headers and the few bytes it probes, whatever the
# file: peak memory on a 200 MB file whose 96 sections all map the same data.
mkdir -p scout
"$make_inputs" crafted-pe 200 scout/crafted.exe
megabytes=$(( $(stat -c %s scout/crafted.exe) / 1048576 ))
start=$(date +%s.%N)
/usr/bin/time -v "$scout" scout/crafted.exe > /dev/null 2> scout/time.txt || true
seconds=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.3f", e - s }')
peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' scout/time.txt)
printf '%-34s %8.3f s %33s %8s MiB\n' "Glyphscout on a crafted $megabytes MiB PE" "$seconds" "" "$(mib "$peak")"

# Glyphlens on a dictionary of three 1024 x 1024 PAL8 textures and one of
# three 512 x 512 DXT5 textures: time and peak memory of each command.
lens=$bin/lens/Glyphlens
mkdir -p lens
"$make_inputs" table lens/table.txt
"$make_inputs" txd-pal8 lens/pal8.txd
"$make_inputs" txd-dxt5 lens/dxt5.txd
for dictionary in pal8 dxt5; do
  for command in "textures $dictionary.txd" "preview $dictionary.txd table.txt" "suggest $dictionary.txd table.txt"; do
    read -r seconds peak status < <("$measure" lens /dev/null "$lens" $command)
    [ "$status" = 0 ] || { echo "Glyphlens $command failed"; exit 1; }
    printf '%-34s %8.3f s %33s %8s MiB\n' "Glyphlens ${command%% *} ($dictionary)" "$seconds" "" "$(mib "$peak")"
  done
done

# Glyphlens on dictionaries of real size: the three font textures as PAL8
# glyph sheets (font2 1024², font1 512², pager 256²), alone and with forty more 1024² ones
# beside them (median of five; peak memory); then the PNG files' sizes with
# stb_image_write's own deflate and with zlib, and zlib alone on the same rows.
mkdir -p fonts
"$make_inputs" table fonts/table.txt
"$make_inputs" txd-fonts fonts/fonts.txd
"$make_inputs" txd-fonts fonts/extra.txd 40
median_lens() {
  for _ in 1 2 3 4 5; do "$measure" fonts /dev/null "$lens" "$@"; done | sort -n | sed -n 3p
}
for dictionary in fonts extra; do
  for command in "textures $dictionary.txd pngs-$dictionary" "preview $dictionary.txd table.txt" \
                 "suggest $dictionary.txd table.txt"; do
    read -r seconds peak status < <(median_lens $command)
    [ "$status" = 0 ] || { echo "Glyphlens $command failed"; exit 1; }
    printf '%-34s %8.3f s %33s %8s MiB\n' "Glyphlens ${command%% *} ($dictionary)" "$seconds" "" "$(mib "$peak")"
  done
done
"$bin/bench/bench_png_rows" fonts/fonts.txd

# Glyphlens on the game's texts: check over a text file of 256 KiB (the most
# the game reads) in the help and subtitle styles, the same over a crafted one
# of 10 000 keys on one text (goal 100 ms, 64 MiB), and a subtitle drawn on a
# 1920 x 1080 screen (median of five; peak memory); goals 50 ms and 30 ms.
"$make_inputs" gxt fonts/american.gxt
"$make_inputs" gxt-shared fonts/shared.gxt
for command in "check american.gxt --table table.txt --style help --style subtitle" \
               "check shared.gxt --table table.txt --style help --style subtitle" \
               "preview fonts.txd table.txt --style subtitle --screen 1920x1080 --gxt american.gxt --key K00007"; do
  read -r seconds peak status < <(median_lens $command)
  [ "$status" = 0 ] || { echo "Glyphlens $command failed"; exit 1; }
  words=($command)
  printf '%-34s %8.3f s %33s %8s MiB\n' "Glyphlens ${words[0]} ${words[1]}" "$seconds" "" "$(mib "$peak")"
done
# The same file's texts out as UTF-8 lines and built back (goals 50 ms each).
"$lens" gxt fonts/american.gxt --out fonts/texts.txt > /dev/null
for command in "gxt american.gxt --map polish --out texts.txt --replace" \
               "gxt-build texts.txt --map polish --out built.gxt --replace"; do
  read -r seconds peak status < <(median_lens $command)
  [ "$status" = 0 ] || { echo "Glyphlens $command failed"; exit 1; }
  printf '%-34s %8.3f s %33s %8s MiB\n' "Glyphlens ${command%% *} (256 KiB)" "$seconds" "" "$(mib "$peak")"
done
cmp -s fonts/american.gxt fonts/built.gxt || { echo "gxt-build did not give the text file's bytes back"; exit 1; }
read -r drawing encoding bytes < <("$bin/bench/bench_styled_preview" fonts/fonts.txd fonts/table.txt fonts/american.gxt K00007)
printf '%-34s drawing %5.1f ms, PNG at the quick level %5.1f ms (%d bytes)\n' "subtitle on 1920 x 1080, in process" \
  "$drawing" "$encoding" "$bytes"

# Glyphforge: a full three-font build (the Russian map, all three textures
# new) from DejaVu Sans and from Cantarell, an OpenType font of CFF outlines,
# median of five; goals 0.1 s and 32 MiB.
forge=$bin/forge/Glyphforge
mkdir -p forge
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf forge/font.ttf
cp /usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf forge/font.otf
for font in "font.ttf DejaVu Sans" "font.otf Cantarell (CFF)"; do
  read -r seconds peak status < <(for _ in 1 2 3 4 5; do
    "$measure" forge /dev/null "$forge" "${font%% *}" --map russian --out fonts.txd --widths fonts.txt
  done | sort -n | sed -n 3p)
  [ "$status" = 0 ] || { echo "Glyphforge failed on ${font%% *}"; exit 1; }
  printf '%-34s %8.3f s %33s %8s MiB\n' "Glyphforge, ${font#* }, 3 fonts" "$seconds" "" "$(mib "$peak")"
done
# Glyphstudio's share of the page's figures: its answers and its memory.
bash "$root/bench/studio_program.sh" "$bin" "$work"

# Glyphlive: from saving fontsLIVE.dat to the new values in the game's memory
# (median and maximum of 20 edits for each save style: renamed over, rewritten
# in place), and the game's CPU while the watcher idles for 10 s; natively,
# and under Wine when the Windows build is there.
# A timing that cannot be taken is reported, not fatal: these are figures, not tests.
live_figure() {
  local label=$1
  shift
  local figures
  if figures=$("$@") && read -r renamed_median renamed_max in_place_median in_place_max idle <<<"$figures"; then
    printf '%-34s renamed over: median %3d ms, max %3d ms; rewritten in place: median %3d ms, max %3d ms; idle CPU %s %% of a core\n' \
      "$label" "$renamed_median" "$renamed_max" "$in_place_median" "$in_place_max" "$idle"
  else
    printf '%-34s not measured (the game did not answer in time)\n' "$label"
  fi
}
mkdir -p live
live_figure "Glyphlive, Linux" "$bin/bench/bench_live_latency" live \
  "$bin/tools/substitute_game_linux --watch 1 $bin/live/libGlyphlive.so"
windows=$root/build/windows-x86
if [ -f "$windows/live/Glyphlive.asi" ] && command -v wine >/dev/null; then
  mkdir -p wine
  cp "$windows/tools/substitute_game_1.exe" wine/gta3.exe
  cp "$windows/live/Glyphlive.asi" wine/
  WINEPREFIX=$windows/wineprefix live_figure "Glyphlive, Windows under Wine" "$bin/bench/bench_live_latency" wine \
    "$root/scripts/wine-run.sh ./gta3.exe --watch"
fi

# Glyphstudio with the browser (Chromium): the page ready, a preview's round
# trip, a drag to the redrawn preview, a save to the running game's table
# (native Glyphlive), peak memory; on three 1024 x 1024 glyph sheets, and on
# the three 1024 x 1024 textures of noise above, which no PNG compresses.
if [ -d "$root/tests/studio/browser/node_modules" ] && [ -x /usr/bin/chromium ]; then
  mkdir -p studio
  "$make_inputs" txd-glyphs 1024 studio/glyphs.txd
  for case in "studio/glyphs.txd glyph sheets" "lens/pal8.txd noise"; do
    read -r dictionary label <<<"$case"
    GLYPHSTUDIO_PROGRAM=$bin/studio/Glyphstudio GLYPHWRIGHT_NATIVE_BUILD=$bin \
      node "$root/bench/studio_bench.mjs" "$work/$dictionary" "$label" || echo "Glyphstudio figures not measured ($label)"
  done
  GLYPHSTUDIO_PROGRAM=$bin/studio/Glyphstudio GLYPHWRIGHT_NATIVE_BUILD=$bin \
    node "$root/bench/studio_forge_bench.mjs" || echo "Glyphstudio's forge figures not measured"
  GLYPHSTUDIO_PROGRAM=$bin/studio/Glyphstudio GLYPHWRIGHT_NATIVE_BUILD=$bin \
    node "$root/bench/studio_text_save_bench.mjs" "$work/fonts/american.gxt" || echo "Glyphstudio's text save not measured"
else
  echo "Glyphstudio figures not measured (no Chromium, or no tests/studio/browser/node_modules: scripts/install-deps.sh or npm ci there installs them)"
fi
