# FreeType from Debian's source package, as scripts/install-deps.sh unpacks it
# into a cache folder outside the repository (shared by every checkout on the
# machine): one static build with the same options for every preset, with no
# compression, PNG, HarfBuzz or Brotli. It takes the sanitizers and the
# fuzzers' coverage of the preset, not the project's warnings.
if(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(glyph_cache_home "$ENV{XDG_CACHE_HOME}")
else()
  set(glyph_cache_home "$ENV{HOME}/.cache")
endif()
set(GLYPH_FREETYPE_SOURCE "${glyph_cache_home}/glyphwright/freetype" CACHE PATH
  "FreeType's source, unpacked by apt-get source freetype (scripts/install-deps.sh)")
if(NOT EXISTS "${GLYPH_FREETYPE_SOURCE}/CMakeLists.txt")
  message(FATAL_ERROR "FreeType's source is not in ${GLYPH_FREETYPE_SOURCE}: run scripts/install-deps.sh, "
    "or give its folder with -DGLYPH_FREETYPE_SOURCE=...")
endif()

enable_language(C)
foreach(dependency ZLIB BZIP2 PNG HARFBUZZ BROTLI)
  set(FT_DISABLE_${dependency} ON CACHE BOOL "" FORCE)
endforeach()
set(BUILD_SHARED_LIBS OFF)
set(SKIP_INSTALL_ALL ON)
add_subdirectory(${GLYPH_FREETYPE_SOURCE} ${CMAKE_BINARY_DIR}/freetype EXCLUDE_FROM_ALL SYSTEM)

# Without compression means without the gzip module's own copy of zlib too:
# its functions have zlib's names and clash with the zlib the PNG writer
# links, in a static Windows program that has both (Glyphstudio).
set(glyph_ftoption "${CMAKE_BINARY_DIR}/freetype/include/freetype/config/ftoption.h")
file(READ "${glyph_ftoption}" glyph_ftoption_text)
string(REPLACE "\n#define FT_CONFIG_OPTION_USE_ZLIB\n" "\n/* #define FT_CONFIG_OPTION_USE_ZLIB */\n"
  glyph_ftoption_new "${glyph_ftoption_text}")
if(NOT glyph_ftoption_new STREQUAL glyph_ftoption_text)
  file(WRITE "${glyph_ftoption}" "${glyph_ftoption_new}")
endif()

# The bytecode interpreter stops a run after this many instructions (its own
# default is a million: a crafted font of a few KB kept a forge busy for
# minutes); a glyph stopped is drawn unhinted and the report says so. Real
# fonts' glyphs run a few thousand: at about a microsecond each, 20 000 keep
# a font's 224 glyphs well within seconds.
target_compile_definitions(freetype PRIVATE TT_CONFIG_OPTION_MAX_RUNNABLE_OPCODES=20000L)
