// A font opened by FreeType from bytes in memory: one face of a font file or
// collection, at a variable font's instance, with outlines to draw. The caps
// here bound the work a font can ask of the drawing; FreeType checks the rest.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "cff_charstring_work.h"
#include "file_bytes.h"
#include "font_file_limits.h"

// What one glyph may have; real glyphs stay far below.
constexpr long kMostGlyphPoints = 20000;
// Components are counted at every level: a component used twice counts twice.
constexpr unsigned kMostGlyphComponents = 500;
constexpr int kDeepestComponents = 8;

// Owns FreeType's library and one face; the bytes must outlive it.
struct OpenFont {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool charstrings = false;  // its outlines are CFF or CFF2 programs, read into cff
    CffPrograms cff;
    OpenFont() = default;
    OpenFont(const OpenFont&) = delete;
    OpenFont& operator=(const OpenFont&) = delete;
    ~OpenFont();
};

// Opens face faceIndex of the bytes at the axes' instance; false, with why,
// for no font, a face the file lacks, an axis it lacks or a value outside
// the axis, a font without outlines, or a file larger than the cap.
bool openFont(const ByteSpan& bytes, unsigned faceIndex, const std::vector<ForgeAxis>& axes, OpenFont& font,
              std::string& why);

// Opens face index (-1: only to count the faces) of the bytes into font, its
// library started when it has none; false, with why, when they are no font.
bool openFaceAt(const ByteSpan& bytes, long index, OpenFont& font, std::string& why);

// A variable font's axis: its tag and its range, in 16.16.
struct FontAxisRange {
    std::string tag;
    std::int32_t minimum, byDefault, maximum;
};

// The open face's axes, in the font's order; none for a font that is not variable.
std::vector<FontAxisRange> axesOf(const OpenFont& font);

// How many faces the bytes hold; false, with why, when they are no font.
bool countFaces(const ByteSpan& bytes, long& faces, std::string& why);

// A glyph's outline in font units, loaded unscaled.
struct GlyphBox {
    bool hasPoints;  // false for an empty glyph (a space)
    long left, right, bottom, top;  // the extreme points
    long advance;
};

// Loads glyph unscaled; false, with why, when FreeType cannot or it has more
// points or components than the caps, or nests them deeper, or its charstring
// runs more steps: counted from the glyph's records or program before FreeType
// assembles or runs it.
bool glyphBoxOf(const OpenFont& font, unsigned glyph, GlyphBox& box, std::string& why);
