#!/usr/bin/env bash
# The whole test run: installs what is missing (when it may), then builds and
# tests the native programs, the same under AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets for a bounded time
# (FUZZ_SECONDS, default 60 each), the 32-bit Windows programs under Wine,
# Glyphstudio's page in Chromium and Firefox ESR (natively and under Wine),
# and the figures of bench/run.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

echo "== native build and tests"
cmake --preset default
cmake --build --preset default
ctest --preset default

echo "== sanitizer build and tests"
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize

echo "== fuzzing"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"

echo "== Windows build and tests under Wine"
if command -v i686-w64-mingw32-g++ >/dev/null && command -v wine >/dev/null; then
  cmake --preset windows-x86
  cmake --build --preset windows-x86
  ctest --preset windows-x86
elif [ "${CI:-}" = true ]; then
  echo "test.sh: the cross compiler or Wine is missing; CI runs the Windows tests" >&2
  exit 1
else
  echo "SKIPPED: Windows tests (i686-w64-mingw32-g++ or wine missing and not installable here)"
fi

echo "== the page in Chromium and Firefox ESR, with Glyphstudio and Glyphstudio.exe under Wine"
bash scripts/browser-tests.sh build/default/studio/Glyphstudio
if [ -f build/windows-x86/studio/Glyphstudio.exe ] && command -v wine >/dev/null; then
  bash scripts/browser-tests.sh build/windows-x86/studio/Glyphstudio.exe
fi

# After the Windows build, so that the figures include Glyphlive under Wine.
echo "== figures"
bash bench/run.sh
