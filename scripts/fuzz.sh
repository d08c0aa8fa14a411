#!/usr/bin/env bash
# Bounded fuzzing: builds the libFuzzer targets (clang, with the sanitizers),
# replays their seeds and regressions, then fuzzes each for SECONDS (default 60)
# in parallel. A crash or a broken property fails the run; its input is kept in
# build/fuzz/artifacts/ and belongs in fuzz/regressions/<target>/ once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
root=$(pwd)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz

targets=(fuzz_prop_text_reader fuzz_target_list fuzz_console_answer fuzz_build_detection fuzz_pe_image fuzz_txd_reader fuzz_gxt_reader fuzz_gxt_text_lines fuzz_png_read
  fuzz_font_file fuzz_studio_request)
work=$root/build/fuzz/runs
rm -rf "$work"
mkdir -p "$work" "$root/build/fuzz/artifacts"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  "$root/build/fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$root/build/fuzz/artifacts/$target-" \
    "$work/$target" "$root/fuzz/seeds/$target" "$root/fuzz/regressions/$target" \
    > "$work/$target.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/${targets[$i]}.log")
    echo "fuzz: ${targets[$i]}: ${runs:-?} inputs in ${seconds} s, no failure"
  else
    echo "fuzz: ${targets[$i]} FAILED; its log:"
    tail -n 40 "$work/${targets[$i]}.log"
    failed=1
  fi
done
exit $failed
