// Fonts made to cost as much as they can: their work is bounded before it
// is done, and what is refused says why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forge_in_memory.h"
#include "ttf_builder.h"

namespace {

ByteSpan spanOf(const std::string& bytes) {
    return ByteSpan{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
}

}  // namespace

// A collection's faces are listed through one FreeType; one claiming more
// faces than FreeType can number is refused as such before any is opened.
TEST(HostileFonts, ACollectionOfMoreFacesThanFreeTypeNumbersIsRefused) {
    const std::string font = makeTtf(tinyFont());
    std::vector<ForgeFaceName> faces;
    std::string why;
    ASSERT_TRUE(listForgeFaces(spanOf(makeTtc(std::vector<std::string>(3000, font))), faces, why)) << why;
    EXPECT_EQ(faces.size(), 3000u);
    EXPECT_EQ(faces.back().index, 2999u);
    EXPECT_FALSE(listForgeFaces(spanOf(makeTtc(std::vector<std::string>(65537, font))), faces, why));
    EXPECT_EQ(why, "is a broken font file (it claims 65537 faces; a font file holds at most 65536)");
}

namespace {

// A font whose 'A' is glyph 1 of the given glyphs (glyph 0 is .notdef).
std::string fontOf(const std::vector<TtfGlyph>& glyphs) {
    TtfFont font;
    font.glyphs.push_back(TtfGlyph{{}, {}, 500});
    font.glyphs.insert(font.glyphs.end(), glyphs.begin(), glyphs.end());
    font.characters = {{'A', 1}};
    return makeTtf(font);
}

// A composite of count copies of glyph part.
TtfGlyph copiesOf(std::uint16_t part, int count) {
    TtfGlyph glyph{{}, {}, 700};
    for (int i = 0; i < count; ++i) glyph.components.push_back(TtfComponent{part, static_cast<std::int16_t>(i % 7), 0, 0});
    return glyph;
}

const TtfGlyph kSquare{{{{100, 0, true}, {100, 700, true}, {600, 700, true}, {600, 0, true}}}, {}, 700};

}  // namespace

// Composites are counted at every level and depth from their records, before
// FreeType assembles them: 500 wide and three deep would be 125 million.
TEST(HostileFonts, CompositesAreBoundedAtEveryLevelBeforeTheyAreAssembled) {
    std::vector<TtfGlyph> chain;
    for (int level = 0; level < 9; ++level) chain.push_back(copiesOf(static_cast<std::uint16_t>(level + 2), 1));
    chain.push_back(kSquare);
    std::vector<TtfGlyph> manyPoints = {copiesOf(2, 400), TtfGlyph{{std::vector<TtfPoint>(60, TtfPoint{10, 10, true})}, {}, 700}};
    const struct {
        const char* what;
        std::string font;
        std::string error;
    } cases[] = {
        {"three deep, 500 wide", fontOf({copiesOf(2, 500), copiesOf(3, 500), copiesOf(4, 500), kSquare}),
         "font.ttf: glyph 1 is made of more than 500 components; nothing was written"},
        {"nine deep", fontOf(chain), "font.ttf: glyph 1 nests its components more than 8 deep; nothing was written"},
        {"400 copies of 60 points", fontOf(manyPoints), "font.ttf: glyph 1 has more than 20000 points; nothing was written"},
    };
    for (const auto& item : cases) {
        ForgeInput input;
        input.font = spanOf(item.font);
        input.fontName = "font.ttf";
        std::string why;
        ASSERT_TRUE(charMapByName("game", input.map, why)) << why;
        ForgeOutput output;
        EXPECT_FALSE(forgeInMemory(input, output)) << item.what;
        EXPECT_EQ(output.error, item.error) << item.what;
    }
    // A composite of composites within the caps is drawn.
    ForgeInput input;
    const std::string wide = fontOf({copiesOf(2, 2), copiesOf(3, 2), kSquare});
    input.font = spanOf(wide);
    input.fontName = "font.ttf";
    std::string why;
    ASSERT_TRUE(charMapByName("game", input.map, why)) << why;
    ForgeOutput output;
    EXPECT_TRUE(forgeInMemory(input, output)) << output.error;
}

// A glyph whose instructions never end (a jump back to itself) is stopped by
// FreeType's interpreter and drawn unhinted, and the report says which.
TEST(HostileFonts, AGlyphWhoseHintingRunsTooLongIsDrawnUnhinted) {
    TtfGlyph looping = kSquare;
    looping.instructions = std::string("\xB8\xFF\xFD\x1C", 4);  // PUSHW -3, JMPR: back to the push
    const std::string font = fontOf({looping});
    ForgeInput input;
    input.font = spanOf(font);
    input.fontName = "font.ttf";
    std::string why;
    ASSERT_TRUE(charMapByName("game", input.map, why)) << why;
    ForgeOutput output;
    ASSERT_TRUE(forgeInMemory(input, output)) << output.error;
    std::string report;
    for (const std::string& line : output.report) report += line + "\n";
    EXPECT_NE(report.find("warning: PAGER: hinting runs too long (more instructions than FreeType runs), drawn unhinted: 65 U+0041"),
              std::string::npos)
        << report;
}
