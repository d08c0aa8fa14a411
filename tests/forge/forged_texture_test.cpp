// Drawing coverage into a texture: BANK's alpha is the coverage, PAGER's is
// on from half coverage; over a base's PAL8 texture every drawn pixel is of
// the ink's colour, and nothing outside the cell changes. A glyph in its cell:
// an overhang shifted, ink past the cell cut off.
#include <gtest/gtest.h>

#include <cstdlib>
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

namespace {

// A 32 × 16 PAL8 base whose pixels use the entries 0 to used - 1 (in turn);
// entries: 0 opaque red, 1 clear white, 2 white at 128, 3 opaque white, the rest opaque blue.
struct PaletteBase {
    Texture base{};
    std::vector<unsigned char> file = std::vector<unsigned char>(1024 + 512);
    PaletteBase(int used, bool inkEntries) {
        base.width = 32;
        base.height = 16;
        base.rasterFormat = 0x2500;
        base.depth = 8;
        base.paletteBytes = 1024;
        base.dataBytes = 512;
        base.paletteOffset = 0;
        base.dataOffset = 1024;
        for (int i = 0; i < 256; ++i) {
            const unsigned char entry[4][4] = {{255, 0, 0, 255}, {255, 255, 255, 0}, {255, 255, 255, 128}, {255, 255, 255, 255}};
            const unsigned char blue[4] = {0, 0, 255, 255};
            const unsigned char* e = i < 4 && (inkEntries || i == 0) ? entry[i] : blue;
            std::copy(e, e + 4, &file[4 * i]);
        }
        // The cell's pixels (row 2, columns 3 to 6) come last in the turn, so that 256 entries are all used outside it.
        for (int i = 0; i < 512; ++i) file[1024 + i] = static_cast<unsigned char>(orderOf(i) % used);
    }
    static int orderOf(int i) {
        const int cellStart = 2 * 32 + 3;
        if (i >= cellStart && i < cellStart + 4) return 508 + (i - cellStart);
        return i < cellStart ? i : i - 4;
    }
};

}  // namespace

TEST(ForgedTexture, OverABasePaletteEveryDrawnPixelIsOfTheInkColour) {
    struct Case {
        const char* what;
        int used;          // entries the pixels outside the cell use
        bool inkEntries;   // the palette has white entries
        std::vector<unsigned char> indices;  // of the cell's pixels, alphas 0 100 200 255; empty for 8888
    };
    const Case cases[] = {
        {"exact entries first, then free ones set to the ink", 7, true, {1, 7, 8, 3}},
        // Only entry 0 used outside the cell: 0 and 255 keep their white entries (1 and 3), 100
        // takes the unneeded one of 128 (2), 200 the next free one; none takes an entry in use.
        {"entries matched exactly are never taken as free", 1, true, {1, 2, 4, 3}},
        // Every entry used outside the cell: 100 and 200 find no white entry within 2 of them.
        {"none free, none near: the texture turns 8888", 256, true, {}},
        {"no white entry, none free: the texture turns 8888", 256, false, {}},
    };
    for (const Case& c : cases) {
        PaletteBase base(c.used, c.inkEntries);
        ForgedTexture texture = forgedTextureOver(kFontFaces[0], base.base, ByteSpan{base.file.data(), base.file.size()});
        ASSERT_TRUE(texture.palettised);
        paintCell(texture, kCell, std::vector<unsigned char>{0, 100, 200, 255});
        finishTexture(texture);
        EXPECT_EQ(texture.palettised, !c.indices.empty()) << c.what;
        EXPECT_EQ(texture.paletteTooSmall, c.indices.empty()) << c.what;
        const std::vector<unsigned char> rgba = rgbaOf(texture);
        for (int i = 0; i < 512; ++i) {
            const int x = i % 32, y = i / 32;
            const bool inCell = y == kCell.y && x >= kCell.x && x < kCell.x + kCell.width;
            const unsigned char* pixel = &rgba[4 * i];
            const int entry = PaletteBase::orderOf(i) % c.used;
            if (inCell) {
                EXPECT_EQ(std::vector<unsigned char>(pixel, pixel + 3), (std::vector<unsigned char>{255, 255, 255})) << c.what << " " << i;
            } else {
                EXPECT_EQ(std::vector<unsigned char>(pixel, pixel + 4), std::vector<unsigned char>(&base.file[4 * entry], &base.file[4 * entry] + 4))
                    << c.what << " " << i;
                if (texture.palettised) EXPECT_EQ(texture.pixels[i], entry) << c.what;
            }
        }
        if (!texture.palettised) continue;
        const int row = kCell.y * 32 + kCell.x;
        EXPECT_EQ(std::vector<unsigned char>(texture.pixels.begin() + row, texture.pixels.begin() + row + 4), c.indices) << c.what;
        if (c.used == 7) EXPECT_EQ(alphasOfCell(texture), (std::vector<unsigned char>{0, 100, 200, 255}));
    }
}

TEST(ForgedTexture, InkOutsideTheCellIsCutOffAndCountedAndAnOverhangIsShifted) {
    TtfFont font = tinyFont();
    font.glyphs[2].contours = {{{-200, 0, true}, {-200, 700, true}, {400, 700, true}, {400, 0, true}}};  // left of the origin
    const std::string bytes = makeTtf(font);
    OpenFont open;
    std::string why;
    ASSERT_TRUE(openFont(ByteSpan{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, 0, {}, open, why)) << why;
    // A square 0-500 wide, 0-700 high at 40 pixels per em: 20 × 28 pixels; 8 of its rows stand above a baseline at 20.
    ASSERT_EQ(FT_Set_Char_Size(open.face, 0, 40 * 64, 72, 72), 0);
    struct Case {
        unsigned glyph;
        int baseline;
        bool cutOff;
        int shift;
    };
    for (const Case& c : {Case{1, 30, false, 0}, Case{1, 20, true, 0}, Case{2, 30, false, 8}}) {
        std::vector<unsigned char> coverage;
        DrawnGlyph drawn;
        ASSERT_TRUE(drawGlyph(open.face, c.glyph, CellDrawing{32, 40, c.baseline, false, 40 * 64}, coverage, drawn, why)) << why;
        EXPECT_EQ(drawn.cutOff, c.cutOff) << "glyph " << c.glyph;
        EXPECT_EQ(drawn.shift, c.shift) << "glyph " << c.glyph;
        EXPECT_TRUE(drawn.inked);
        EXPECT_EQ(coverage[static_cast<std::size_t>(c.baseline - 5) * 32 + 10], 255) << "glyph " << c.glyph;
    }
}

TEST(ForgedTexture, APaletteShortOfEntriesSharesThemWithinTwoAndKeepsFullCoverageExact) {
    // Every level drawn once, in a row of 256 pixels; the base's pixels use
    // all but free entries, none of them white.
    struct Case {
        int free;
        bool palettised;
    };
    for (const Case c : {Case{255, true}, Case{60, true}, Case{52, true}, Case{51, false}}) {
        Texture base{};
        base.width = 256;
        base.height = 2;
        base.rasterFormat = 0x2500;
        base.depth = 8;
        base.paletteBytes = 1024;
        base.dataBytes = 512;
        base.dataOffset = 1024;
        std::vector<unsigned char> file(1024 + 512, 0);
        const int used = 256 - c.free;
        for (int e = 0; e < 256; ++e) {
            const unsigned char grey[4] = {200, 200, 200, static_cast<unsigned char>(e)};
            std::copy(grey, grey + 4, &file[4 * e]);
        }
        for (int i = 0; i < 256; ++i) file[1024 + 256 + i] = static_cast<unsigned char>(i % used);
        ForgedTexture texture = forgedTextureOver(kFontFaces[0], base, ByteSpan{file.data(), file.size()});
        std::vector<unsigned char> levels(256);
        for (int i = 0; i < 256; ++i) levels[i] = static_cast<unsigned char>(i);
        paintCell(texture, CellRect{0, 0, 256, 1}, levels);
        finishTexture(texture);
        EXPECT_EQ(texture.palettised, c.palettised) << c.free << " free";
        EXPECT_EQ(texture.paletteTooSmall, !c.palettised) << c.free << " free";
        const std::vector<unsigned char> rgba = rgbaOf(texture);
        for (int i = 0; i < 256; ++i) {
            const unsigned char* pixel = &rgba[4 * i];
            EXPECT_EQ(std::vector<unsigned char>(pixel, pixel + 3), (std::vector<unsigned char>{255, 255, 255})) << i;
            const int off = std::abs(pixel[3] - i);
            EXPECT_LE(off, i == 0 || i == 255 ? 0 : 2) << c.free << " free, level " << i;
            // The second row, the base's pixels, keeps its colours.
            const unsigned char* kept = &rgba[4 * (256 + i)];
            const int entry = i % used;
            EXPECT_EQ(std::vector<unsigned char>(kept, kept + 4), std::vector<unsigned char>(&file[4 * entry], &file[4 * entry] + 4));
        }
    }
}
