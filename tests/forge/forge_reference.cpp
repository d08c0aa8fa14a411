#include "forge_reference.h"

#include <gtest/gtest.h>

#include <algorithm>

#include FT_OUTLINE_H

#include "forge_in_memory.h"
#include "prop_text_reader.h"
#include "scratch.h"

using namespace testsupport;

namespace forgetest {

ProgramRun runForge(const ScratchDir& folder, const std::string& arguments) {
    return runProgram(folder, programCommand("GLYPHFORGE_PROGRAM", GLYPH_NATIVE_FORGE) + " " + arguments);
}

ProgramRun runLens(const ScratchDir& folder, const std::string& arguments) {
    return runProgram(folder, programCommand("GLYPHLENS_PROGRAM", GLYPH_NATIVE_LENS) + " " + arguments);
}

PropTable readTable(const std::string& path) {
    // The reader fills this global, so it is emptied first to keep values of an earlier table out
    // of this one.
    propTable = PropTable{};
    EXPECT_EQ(readPropTextQuietly(path.c_str()), PropTextRead::values) << path;
    return propTable;
}

const FontCase kFonts[3] = {{0, "font2", 1024, 80, "BANK"}, {1, "pager", 256, 16, "PAGER"}, {2, "font1", 512, 40, "HEADING"}};

ReferenceFont::ReferenceFont(const std::string& path, unsigned face, const std::vector<ForgeAxis>& axes)
    : bytes(readFile(path)) {
    std::string why;
    EXPECT_TRUE(openFont(ByteSpan{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, face, axes, font, why))
        << path << ": " << why;
}

// 0 is FreeType's index for a missing glyph, so an unmapped slot, a face that failed to open and a
// character the font lacks all make has() false.
unsigned ReferenceFont::glyph(std::uint32_t c) const { return c == 0 || font.face == nullptr ? 0 : FT_Get_Char_Index(font.face, c); }

GlyphBox ReferenceFont::box(std::uint32_t c) const {
    GlyphBox box{};
    std::string why;
    EXPECT_TRUE(glyphBoxOf(font, glyph(c), box, why)) << why;
    return box;
}

namespace {

std::vector<const CharMap*> measuredMaps(const CharMap& game, const CharMap& map) { return {&game, &map}; }

}  // namespace

long expectedAscender(const ReferenceFont& font, const CharMap& map) {
    CharMap game{};
    std::string why;
    EXPECT_TRUE(charMapByName("game", game, why));
    // Font units throughout. Starting from the face's own ascender means glyphs can only raise it;
    // those without points have no top to count.
    long ascender = font.font.face->ascender;
    for (const CharMap* m : measuredMaps(game, map)) {
        for (std::uint32_t c : m->codePoint) {
            if (font.has(c) && font.box(c).hasPoints) ascender = std::max(ascender, font.box(c).top);
        }
    }
    return ascender;
}

long expectedPpem64(const ReferenceFont& font, const CharMap& map, int cellWidth, int cellHeight) {
    CharMap game{};
    std::string why;
    EXPECT_TRUE(charMapByName("game", game, why));
    long ascender = font.font.face->ascender, descender = font.font.face->descender, widest = 0;
    for (const CharMap* m : measuredMaps(game, map)) {
        for (std::uint32_t c : m->codePoint) {
            if (!font.has(c)) continue;
            const GlyphBox box = font.box(c);
            if (box.hasPoints) {
                ascender = std::max(ascender, box.top);
                descender = std::min(descender, box.bottom);
            }
            // Width from the leftmost ink or the pen, whichever is further left, to the advance or
            // the rightmost ink. With left -20, right 510 and advance 500 it is 510 + 20 = 530.
            widest = std::max(widest, (box.hasPoints ? std::max(box.advance, box.right) : box.advance) -
                                          (box.hasPoints ? std::min(0L, box.left) : 0L));
        }
    }
    const long upem = font.font.face->units_per_EM;
    // The tighter of height and width wins, with two rows and one column kept free, and division
    // rounds down so the result still fits. For a 64 by 80 cell, 1000 units per em, ascender 800,
    // descender -200 and widest 800: min(4992, 5040) = 4992, or 78 pixels. The font must have some
    // mapped character with width, or widest stays 0.
    return std::min(64 * (cellHeight - 2) * upem / (ascender - descender), 64 * (cellWidth - 1) * upem / widest);
}

std::string ppemText(long ppem64) { return " " + pixelsPerEmText(static_cast<std::int32_t>(ppem64)) + " pixels per em"; }

// Integer arithmetic for numerators of 0 or more: 5 / 2 gives 12 / 4 = 3, and 7 / 3 gives 17 / 6 =
// 2.
long roundHalfUp(long numerator, long denominator) { return (2 * numerator + denominator) / (2 * denominator); }

Placed placedAt(const ReferenceFont& font, std::uint32_t c, long ppem64, bool pager) {
    const FT_Face face = font.font.face;
    if (pager) {
        // At 72 dpi a point is a pixel, so ppem64 passes as it is; the width of 0 means the same
        // as the height.
        EXPECT_EQ(FT_Set_Char_Size(face, 0, ppem64, 72, 72), 0);
        EXPECT_EQ(FT_Load_Glyph(face, font.glyph(c), FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME | FT_LOAD_RENDER), 0);
    } else {
        // Unscaled, then scaled to exactly ppem64 (FT_Set_Char_Size gives some TrueType fonts whole pixels per em).
        EXPECT_EQ(FT_Load_Glyph(face, font.glyph(c), FT_LOAD_NO_SCALE), 0);
        // A 16.16 factor from font units to 64ths of a pixel: 4064 over 2048 units gives 130048,
        // which takes 1024 units to 2032, or 31.75 pixels.
        const FT_Fixed scale = FT_DivFix(ppem64, face->units_per_EM);
        FT_Matrix matrix{scale, 0, 0, scale};
        FT_Outline_Transform(&face->glyph->outline, &matrix);
        EXPECT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& b = slot->bitmap;
    Placed placed{slot->bitmap_left, slot->bitmap_top, static_cast<int>(b.width), static_cast<int>(b.rows), {}};
    for (unsigned y = 0; y < b.rows; ++y) {
        for (unsigned x = 0; x < b.width; ++x) {
            // pitch is the signed byte distance between rows and may differ from width; the cast
            // keeps the product signed.
            const unsigned char* row = b.buffer + static_cast<long>(y) * b.pitch;
            // 1-bit rows are packed from the high bit, so x = 10 is bit 5 of byte 1. Scaling to
            // 255 lets both modes be compared with alpha.
            placed.coverage.push_back(b.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x / 8] >> (7 - x % 8)) & 1) * 255 : row[x]);
        }
    }
    return placed;
}

int expectCellsAsFreeTypeDraws(const ReferenceFont& font, const CharMap& map, const Texture& texture, const FontCase& f,
                               long ppem64, int tolerance, bool fullExact) {
    const int cellWidth = texture.width / 16;
    const int cellHeight = f.id == 1 ? texture.height / 16 : texture.height * 10 / 128;
    const long upem = font.font.face->units_per_EM;
    const int baseline = static_cast<int>(1 + roundHalfUp(expectedAscender(font, map) * ppem64, 64 * upem));
    const unsigned char ink = f.id == 1 ? 0 : 255;
    int shifted = 0;
    for (int slot = 0; slot < 192; ++slot) {
        if (!font.has(map.codePoint[slot])) continue;
        const Placed placed = placedAt(font, map.codePoint[slot], ppem64, f.id == 1);
        const int shift = placed.left < 0 ? -placed.left : 0;
        shifted += shift > 0 ? 1 : 0;
        std::vector<int> expected(static_cast<std::size_t>(cellWidth) * cellHeight, 0);
        for (int y = 0; y < placed.rows; ++y) {
            for (int x = 0; x < placed.width; ++x) {
                const int cx = placed.left + shift + x, cy = baseline - placed.top + y;
                if (cx >= 0 && cx < cellWidth && cy >= 0 && cy < cellHeight) {
                    expected[static_cast<std::size_t>(cy) * cellWidth + cx] = placed.coverage[static_cast<std::size_t>(y) * placed.width + x];
                }
            }
        }
        const int left = slot % 16 * cellWidth, top = slot / 16 * cellHeight;
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < cellWidth; ++x) {
                const std::size_t at = (static_cast<std::size_t>(top + y) * texture.width + left + x) * 4;
                const int alpha = texture.rgba[at + 3];
                const int want = expected[static_cast<std::size_t>(y) * cellWidth + x];
                if (std::abs(alpha - want) > (fullExact && want == 255 ? 0 : tolerance)) {
                    ADD_FAILURE() << f.title << " slot " << slot << " at " << x << "," << y << ": alpha " << alpha << ", FreeType draws " << want;
                    return shifted;
                }
                if (alpha > 0 && (texture.rgba[at] != ink || texture.rgba[at + 1] != ink || texture.rgba[at + 2] != ink)) {
                    ADD_FAILURE() << f.title << " slot " << slot << " at " << x << "," << y << " is not of the ink's colour";
                    return shifted;
                }
            }
        }
    }
    return shifted;
}

}  // namespace forgetest
