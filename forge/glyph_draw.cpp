#include "glyph_draw.h"

#include <cstdio>

#include FT_OUTLINE_H

namespace {

// Unhinted: the outline in font units scaled to exactly ppem64 (FreeType's own
// scaling would round the size to whole pixels for a TrueType font whose head
// table asks instructions for integer sizes), then rendered to 8-bit coverage.
bool renderUnhinted(FT_Face face, unsigned glyph, std::int32_t ppem64) {
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // A 16.16 factor from font units to 64ths of a pixel. At 24 pixels, ppem64 is 1536; with 2048
    // units per em the factor is 0.75, and 1024 units become 768, or 12 pixels.
    const FT_Fixed scale = FT_DivFix(ppem64, face->units_per_EM);
    FT_Matrix matrix{scale, 0, 0, scale};
    FT_Outline_Transform(&face->glyph->outline, &matrix);
    return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

// Hinted for 1-bit pixels at the size FT_Set_Char_Size gave the face; a
// glyph whose instructions run past the interpreter's limit (set low in
// FreeType's build, so that a crafted font's loops end soon) is drawn
// without them, and says so.
bool renderMonochrome(FT_Face face, unsigned glyph, bool& unhinted) {
    constexpr FT_Int32 kMono = FT_LOAD_TARGET_MONO | FT_LOAD_RENDER | FT_LOAD_MONOCHROME;
    // Pedantic, FreeType tells an interpreter's error instead of drawing what
    // the stopped instructions left; without an error the result is the same.
    const FT_Error error = FT_Load_Glyph(face, glyph, kMono | FT_LOAD_PEDANTIC);
    if (error == 0) return true;
    if (error != FT_Err_Execution_Too_Long) return FT_Load_Glyph(face, glyph, kMono) == 0;
    unhinted = true;
    return FT_Load_Glyph(face, glyph, kMono | FT_LOAD_NO_HINTING) == 0;
}

}  // namespace

bool drawGlyph(FT_Face face, unsigned glyph, const CellDrawing& cell, std::vector<unsigned char>& coverage,
               DrawnGlyph& drawn, std::string& why) {
    coverage.assign(static_cast<std::size_t>(cell.width) * cell.height, 0);
    drawn = DrawnGlyph{};
    const bool rendered =
        cell.monochrome ? renderMonochrome(face, glyph, drawn.unhinted) : renderUnhinted(face, glyph, cell.ppem64);
    if (!rendered || face->glyph->format != FT_GLYPH_FORMAT_BITMAP) {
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
