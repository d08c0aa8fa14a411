// stb_truetype's code, compiled once. It reads fonts without checking their
// bytes: only glyphs that checkGlyphOutline passed are handed to it.
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"
