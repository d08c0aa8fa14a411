#!/usr/bin/env bash
# The whole test run: installs what is missing (when it may), builds the native
# and the 32-bit Windows programs, and runs every test, the Wine ones included.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake --preset default
cmake --build --preset default
ctest --preset default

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
