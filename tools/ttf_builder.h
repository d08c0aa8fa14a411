// TrueType fonts made from scratch, for the tests and the fuzzer's seeds:
// the tables Glyphforge reads (head, hhea, maxp, hmtx, loca, glyf and a
// format 4 cmap), laid out as font files lay them out.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TtfPoint {
    std::int16_t x;
    std::int16_t y;
    bool onCurve;
};

struct TtfComponent {
    std::uint16_t glyph;
    std::int16_t dx;
    std::int16_t dy;
    std::int16_t scale;  // F2Dot14; 0 for none
};

struct TtfGlyph {
    std::vector<std::vector<TtfPoint>> contours;  // a simple glyph
    std::vector<TtfComponent> components;         // a composite one, when not empty
    std::uint16_t advance;
    std::string instructions;  // a simple glyph's TrueType bytecode; none by default
};

struct TtfFont {
    std::uint16_t unitsPerEm = 1000;
    std::int16_t ascender = 800;
    std::int16_t descender = -200;
    bool longOffsets = false;
    std::vector<TtfGlyph> glyphs;  // glyph 0 is .notdef
    std::vector<std::pair<std::uint32_t, std::uint16_t>> characters;  // code point, glyph
};

std::string makeTtf(const TtfFont& font);

// An OpenType font of CFF outlines: the given CFF table (its charstrings by
// glyph), or a CFF2 one with tag "CFF2", with the font's character map and advances.
std::string makeOtf(const TtfFont& font, const std::string& cff, const std::string& tag = "CFF ");

// A font collection (.ttc) of the fonts' files, each one's tables moved to
// where it lies in the collection.
std::string makeTtc(const std::vector<std::string>& fonts);

// Four glyphs: .notdef (empty), a square for A, a curved shape for B, and C
// made of the square, moved.
TtfFont tinyFont();
