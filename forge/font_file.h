// A TrueType font file checked before the rasterizer sees it: every table
// the drawing reads lies inside the file, the character map is read here with
// every offset checked, and each glyph outline that is drawn is walked first
// (points, flags and coordinates inside the glyph's bytes, components of a
// composite glyph inside the font, not nested deeper than a few levels).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "file_bytes.h"

struct FontFile {
    ByteSpan bytes;
    std::uint32_t glyf, glyfBytes;
    std::uint32_t loca;
    std::uint32_t hmtx;
    std::uint32_t cmap, cmapBytes;
    std::uint32_t characterMap;  // the subtable used, inside cmap
    std::uint16_t characterMapFormat;  // 4 or 12
    std::uint16_t numGlyphs;
    std::uint16_t longMetrics;  // hhea's numberOfHMetrics
    std::uint16_t unitsPerEm;
    std::int16_t ascender;
    std::int16_t descender;
    bool longOffsets;  // head's indexToLocFormat 1
};

// Checks the tables; false, with what is wrong in why, for a file that is no
// TrueType font, an OpenType font of CFF outlines, or one that is broken.
bool checkFontFile(const ByteSpan& bytes, FontFile& font, std::string& why);

// The glyph of codePoint in the font's character map: 0 when it has none.
// False, with why, when the map gives a glyph the font does not have.
bool glyphOfCodePoint(const FontFile& font, std::uint32_t codePoint, std::uint16_t& glyph, std::string& why);

// The glyph's advance in font units.
std::uint16_t advanceOf(const FontFile& font, std::uint16_t glyph);

// What walking one glyph's outline found.
struct GlyphCheck {
    enum State : unsigned char { unchecked, walking, good } state = unchecked;
    unsigned char depth = 0;     // 0 for a simple glyph, 1 + its deepest component's for a composite
    std::uint32_t vertices = 0;  // at most this many vertices come out of it
    std::uint32_t work = 0;      // components visited, its own included
    std::int32_t extent = 0;     // no coordinate of it lies further from 0
};

// Walks glyph and its components, filling checks (one per glyph of the font,
// kept between calls); false, with why, when the outline is broken or too
// large for the rasterizer to take safely.
bool checkGlyphOutline(const FontFile& font, std::uint16_t glyph, std::vector<GlyphCheck>& checks, std::string& why);
