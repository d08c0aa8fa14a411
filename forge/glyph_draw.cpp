#include "glyph_draw.h"

#include <cstdio>

bool drawGlyph(FT_Face face, unsigned glyph, const CellDrawing& cell, std::vector<unsigned char>& coverage,
               DrawnGlyph& drawn, std::string& why) {
    coverage.assign(static_cast<std::size_t>(cell.width) * cell.height, 0);
    drawn = DrawnGlyph{};
    const FT_Int32 flags = cell.monochrome ? FT_LOAD_TARGET_MONO | FT_LOAD_RENDER | FT_LOAD_MONOCHROME
                                           : FT_LOAD_NO_HINTING | FT_LOAD_TARGET_NORMAL | FT_LOAD_RENDER;
    if (FT_Load_Glyph(face, glyph, flags) != 0 || face->glyph->format != FT_GLYPH_FORMAT_BITMAP) {
        char text[120];
        std::snprintf(text, sizeof text, "glyph %u cannot be drawn (FreeType refuses it at this size)", glyph);
        why = text;
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    drawn.shift = slot->bitmap_left < 0 ? -slot->bitmap_left : 0;
    const long left = static_cast<long>(slot->bitmap_left) + drawn.shift;
    const long top = static_cast<long>(cell.baseline) - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* line = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        if (bitmap.pitch < 0) line = bitmap.buffer + static_cast<long>(bitmap.rows - 1 - row) * -bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const unsigned char value = mono ? ((line[column / 8] >> (7 - column % 8)) & 1) * 255 : line[column];
            if (value == 0) continue;
            drawn.inked = true;
            const long x = left + column;
            const long y = top + row;
            if (x >= 0 && x < cell.width && y >= 0 && y < cell.height) {
                coverage[static_cast<std::size_t>(y) * cell.width + x] = value;
            } else {
                drawn.cutOff = true;
            }
        }
    }
    return true;
}
