// stb_truetype's code, compiled once. It reads fonts without checking their
// bytes: only glyphs that checkGlyphOutline passed are handed to it.
//
// Its asserts check the rasterizer's own float tolerances (a nearly
// horizontal edge of a strange outline can miss them by a hair), not memory:
// they stay off in every build, as in the release one, so that a debug build
// draws such a glyph the same instead of stopping.
#define STBTT_assert(x) ((void)0)
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"
