// Drawing coverage into a texture: BANK's alpha is the coverage, PAGER's is
// on from half coverage; a base's PAL8 texture takes the nearest entries of
// its own palette, and nothing outside the cell changes.
#include <gtest/gtest.h>

#include <vector>

#include "forged_texture.h"
#include "glyph_draw.h"
#include "ttf_builder.h"

namespace {

// A 16 × 16 texture: cells of 1 × 1 pixel (12.8 rows of them for BANK).
const CellRect kCell{3, 2, 4, 1};
const std::vector<unsigned char> kCoverage = {0, 100, 128, 255};

std::vector<unsigned char> alphasOfCell(const ForgedTexture& texture) {
    const std::vector<unsigned char> rgba = rgbaOf(texture);
    std::vector<unsigned char> alphas;
    for (int x = kCell.x; x < kCell.x + kCell.width; ++x) alphas.push_back(rgba[(kCell.y * texture.width + x) * 4 + 3]);
    return alphas;
}

}  // namespace

TEST(ForgedTexture, BankTakesTheCoverageAsAlphaAndPagerSwitchesAtHalf) {
    ForgedTexture bank = newForgedTexture(kFontFaces[0], 16, 16);
    ForgedTexture pager = newForgedTexture(kFontFaces[1], 16, 16);
    paintCell(bank, kCell, kCoverage);
    paintCell(pager, kCell, std::vector<unsigned char>{0, 127, 128, 255});
    EXPECT_EQ(alphasOfCell(bank), kCoverage);
    EXPECT_EQ(alphasOfCell(pager), (std::vector<unsigned char>{0, 0, 255, 255}));
    const std::vector<unsigned char> bankRgba = rgbaOf(bank), pagerRgba = rgbaOf(pager);
    const std::size_t ink = (kCell.y * 16 + kCell.x + 3) * 4;
    EXPECT_EQ(std::vector<unsigned char>(bankRgba.begin() + ink, bankRgba.begin() + ink + 3), (std::vector<unsigned char>{255, 255, 255}));
    EXPECT_EQ(std::vector<unsigned char>(pagerRgba.begin() + ink, pagerRgba.begin() + ink + 3), (std::vector<unsigned char>{0, 0, 0}));
}

TEST(ForgedTexture, ABasePaletteGivesTheNearestEntryAndKeepsEveryOtherIndex) {
    // Entries: 0 opaque red, 1 clear white, 2 half white, 3 opaque white, 4 clear black, the rest opaque blue.
    Texture base{};
    base.width = 16;
    base.height = 16;
    base.rasterFormat = 0x2500;
    base.depth = 8;
    base.paletteBytes = 1024;
    base.dataBytes = 256;
    std::vector<unsigned char> file(1024 + 256);
    for (int i = 0; i < 256; ++i) {
        const unsigned char entry[4][4] = {{255, 0, 0, 255}, {255, 255, 255, 0}, {255, 255, 255, 128}, {255, 255, 255, 255}};
        const unsigned char blue[4] = {0, 0, 255, 255};
        const unsigned char clearBlack[4] = {0, 0, 0, 0};
        const unsigned char* e = i < 4 ? entry[i] : i == 4 ? clearBlack : blue;
        std::copy(e, e + 4, &file[4 * i]);
    }
    for (int i = 0; i < 256; ++i) file[1024 + i] = static_cast<unsigned char>(i % 7);
    base.paletteOffset = 0;
    base.dataOffset = 1024;
    ForgedTexture texture = forgedTextureOver(kFontFaces[0], base, ByteSpan{file.data(), file.size()});
    ASSERT_TRUE(texture.palettised);
    paintCell(texture, kCell, std::vector<unsigned char>{0, 100, 200, 255});
    for (int i = 0; i < 256; ++i) {
        const int x = i % 16, y = i / 16;
        const bool inCell = y == kCell.y && x >= kCell.x && x < kCell.x + kCell.width;
        if (!inCell) {
            EXPECT_EQ(texture.pixels[i], i % 7) << i;
        }
    }
    // Clear: the first clear entry; 100: half white; 200 and 255: opaque white.
    const int row = kCell.y * 16 + kCell.x;
    EXPECT_EQ(std::vector<unsigned char>(texture.pixels.begin() + row, texture.pixels.begin() + row + 4),
              (std::vector<unsigned char>{1, 2, 3, 3}));
}

TEST(ForgedTexture, InkOutsideTheCellIsCutOffAndCounted) {
    TtfFont font = tinyFont();
    font.glyphs[2].contours = {{{-200, 0, true}, {-200, 700, true}, {400, 700, true}, {400, 0, true}}};  // left of the origin
    const std::string bytes = makeTtf(font);
    FontFile file{};
    std::string why;
    ASSERT_TRUE(checkFontFile(ByteSpan{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, file, why)) << why;
    std::vector<GlyphCheck> checks;
    const CellDrawing cell{32, 40, 0.04f, 33.0f, 1};
    for (const auto& c : std::vector<std::pair<std::uint16_t, bool>>{{1, false}, {2, true}}) {
        ASSERT_TRUE(checkGlyphOutline(file, c.first, checks, why)) << why;
        std::vector<unsigned char> coverage;
        bool cutOff = false;
        ASSERT_TRUE(drawGlyph(file, c.first, cell, coverage, cutOff, why)) << why;
        EXPECT_EQ(cutOff, c.second) << "glyph " << c.first;
        EXPECT_EQ(coverage[20 * 32 + 10], 255) << "glyph " << c.first;  // the cell's part is drawn either way
    }
}
