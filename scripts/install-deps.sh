#!/usr/bin/env bash
# Installs what building and testing needs, when it is missing and we may (root with apt-get).
# Native: cmake, g++, GoogleTest, Boost (header-only), zlib, stb, DejaVu, Cantarell (CFF) and Inter (variable) fonts, FreeType's
# Debian source (see fetch_freetype_source), and for the page's tests Node.js with npm, Chromium and
# Firefox ESR. Windows: the MinGW-w64 i686 cross compiler, its zlib and 32-bit Wine.
# install-deps.sh [all|native|release]: all (the default) for everything; native without the Windows
# tools; release only what building the Windows programs needs (scripts/package.sh): no Wine, test
# tools, test fonts, browsers or npm.
set -u
want_windows=${1:-all}

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v g++ >/dev/null || missing+=(g++)
command -v ninja >/dev/null || missing+=(ninja-build)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev libgmock-dev)
command -v zip >/dev/null || missing+=(zip)
command -v unzip >/dev/null || missing+=(unzip)
[ -f /usr/include/stb/stb_image_write.h ] || missing+=(libstb-dev)
[ -f /usr/include/boost/beast.hpp ] && [ -f /usr/include/boost/json/src.hpp ] || missing+=(libboost1.81-dev)
[ -f /usr/include/zlib.h ] || missing+=(zlib1g-dev)
command -v dpkg-source >/dev/null || missing+=(dpkg-dev)
if [ "$want_windows" != release ]; then
  command -v strace >/dev/null || missing+=(strace)
  [ -x /usr/bin/time ] || missing+=(time)
  command -v pgrep >/dev/null || missing+=(procps)
  command -v clang++ >/dev/null || missing+=(clang)
  [ -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] || missing+=(fonts-dejavu-core)
  [ -f /usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf ] || missing+=(fonts-cantarell)
  [ -f /usr/share/fonts/truetype/inter-vf/Inter.var.ttf ] || missing+=(fonts-inter-variable)
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  [ -x /usr/bin/chromium ] || missing+=(chromium)
  [ -x /usr/bin/firefox-esr ] || missing+=(firefox-esr)
  command -v xdg-open >/dev/null || missing+=(xdg-utils)
  [ -n "$(find /usr/lib/llvm-*/lib/clang -name 'libclang_rt.fuzzer-x86_64.a' 2>/dev/null | head -n 1)" ] || missing+=(libclang-rt-dev)
fi
need_i386=no
if [ "$want_windows" != native ]; then
  command -v i686-w64-mingw32-g++ >/dev/null || missing+=(g++-mingw-w64-i686)
  [ -f /usr/i686-w64-mingw32/lib/libz.a ] || missing+=(libz-mingw-w64-dev)
  if [ "$want_windows" != release ] && { ! command -v wine >/dev/null || ! dpkg -s wine32:i386 >/dev/null 2>&1; }; then
    missing+=(wine wine32:i386)
    need_i386=yes
  fi
fi

# The page's browser tests (not for a native-only run such as try-sample.sh, nor for a release):
# puppeteer-core as their lockfile pins it, from the npm registry.
install_browser_test_modules() {
  local folder
  folder=$(dirname "$0")/../tests/studio/browser
  if [ "$want_windows" = all ] && [ ! -d "$folder/node_modules" ] && command -v npm >/dev/null; then
    (cd "$folder" && npm ci --no-audit --no-fund >/dev/null) || echo "install-deps: npm ci failed in tests/studio/browser" >&2
  fi
}

as_root=()
if [ "$(id -u)" != 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then as_root=(sudo); else as_root=(none); fi
fi

# FreeType as Debian ships it, their patches applied, unpacked once into a cache folder outside the
# repository that every checkout on the machine shares (CMake's GLYPH_FREETYPE_SOURCE has the same
# default). apt-get source needs a deb-src entry: a copy of the archives' deb822 stanzas as deb-src.
freetype_source=${XDG_CACHE_HOME:-$HOME/.cache}/glyphwright/freetype
fetch_freetype_source() {
  [ -f "$freetype_source/CMakeLists.txt" ] && return 0
  local lists=/etc/apt/sources.list.d
  if ! apt-get source --print-uris freetype >/dev/null 2>&1; then
    if [ "${as_root[*]}" = none ] || [ ! -f "$lists/debian.sources" ]; then
      echo "install-deps: no deb-src entry for FreeType's source, and not root to add one" >&2
      return 1
    fi
    sed 's/^Types: deb$/Types: deb-src/' "$lists/debian.sources" | "${as_root[@]}" tee "$lists/debian-src.sources" >/dev/null
    "${as_root[@]}" apt-get update -qq >/dev/null
  fi
  local scratch
  scratch=$(mktemp -d) || return 1
  if (cd "$scratch" && apt-get source -qq freetype >/dev/null 2>&1) && [ -f "$scratch"/freetype-*/CMakeLists.txt ]; then
    mkdir -p "$(dirname "$freetype_source")"
    rm -rf "$freetype_source"
    mv "$scratch"/freetype-*/ "$freetype_source"
    (cd "$scratch" && ls ./*.dsc) >"$freetype_source/.debian-source"
  else
    echo "install-deps: apt-get source freetype failed" >&2
  fi
  rm -rf "$scratch"
  [ -f "$freetype_source/CMakeLists.txt" ]
}

if [ ${#missing[@]} -eq 0 ]; then
  install_browser_test_modules
  fetch_freetype_source
  exit
fi

if [ "${as_root[*]}" = none ] || ! command -v apt-get >/dev/null; then
  echo "install-deps: missing ${missing[*]}; not root (nor sudo) or no apt-get, so not installing" >&2
  fetch_freetype_source
  exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
if [ "$need_i386" = yes ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" apt-get update -qq >/dev/null
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
install_browser_test_modules
fetch_freetype_source
