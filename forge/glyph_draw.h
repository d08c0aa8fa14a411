// One glyph drawn into its cell: coverage from stb_truetype's rasterizer,
// the glyph's origin at the cell's left edge and its baseline where the
// caller puts it; whatever would fall outside the cell is cut off.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "font_file.h"

struct CellDrawing {
    int width;
    int height;
    float scale;     // pixels per font unit
    float baseline;  // pixels below the cell's top
    unsigned char inkFrom;  // coverage from which a pixel counts as ink when cut off
};

// Fills coverage (width × height, rows from the top, 0 to 255) with the
// glyph, which checkGlyphOutline passed; cutOff tells whether any of its ink
// fell outside the cell. False, with why, for a glyph too large to draw at
// this scale.
bool drawGlyph(const FontFile& font, std::uint16_t glyph, const CellDrawing& cell, std::vector<unsigned char>& coverage,
               bool& cutOff, std::string& why);
