// One glyph drawn into its cell by FreeType: 8-bit coverage unhinted at
// exactly the size in 64ths, or for a pixel font (PAGER) hinted 1-bit at the
// size the face is set to. The glyph's
// origin is the cell's left edge on the baseline, moved right by its
// overhang left of that edge; whatever falls outside the cell is cut off.
#pragma once
#include <cstdint>
#include <vector>

#include "freetype_font.h"

struct CellDrawing {
    int width;
    int height;
    int baseline;  // pixels below the cell's top
    bool monochrome;
    std::int32_t ppem64;  // pixels per em in 64ths
};

struct DrawnGlyph {
    int shift = 0;        // pixels moved right so that no ink lies left of the cell
    bool cutOff = false;  // ink fell outside the cell
    bool inked = false;   // any pixel of ink came out
    bool unhinted = false;  // its hinting ran past FreeType's limit: drawn without it
};

// Fills coverage (width × height, rows from the top, 0 to 255; 0 or 255 when
// monochrome) with the glyph, the face's size set already for a monochrome
// one. False, with why,
// when FreeType cannot draw it.
bool drawGlyph(FT_Face face, unsigned glyph, const CellDrawing& cell, std::vector<unsigned char>& coverage,
               DrawnGlyph& drawn, std::string& why);
