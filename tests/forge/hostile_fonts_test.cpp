// Fonts made to cost as much as they can: their work is bounded before it
// is done, and what is refused says why.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "forge_in_memory.h"
#include "peak_memory.h"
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

namespace {

std::string be(std::uint32_t value, int bytes) {
    std::string text;
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) text += static_cast<char>((value >> shift) & 0xFF);
    return text;
}

// A CFF INDEX of the items, offsets in four bytes (CFF2's count in four bytes too).
std::string cffIndex(const std::vector<std::string>& items, bool cff2 = false) {
    if (items.empty()) return be(0, cff2 ? 4 : 2);
    std::string offsets, data;
    offsets += be(1, 4);
    for (const std::string& item : items) offsets += be(static_cast<std::uint32_t>(data.size() + item.size() + 1), 4), data += item;
    return be(static_cast<std::uint32_t>(items.size()), cff2 ? 4 : 2) + "\x04" + offsets + data;
}

// A DICT operand in five bytes, so that offsets can be written before they are known.
std::string dictNumber(std::uint32_t value) { return "\x1D" + be(value, 4); }

// A charstring's small number (-107 to 107).
std::string small(int value) { return std::string(1, static_cast<char>(value + 139)); }

// A CFF table of the charstrings (glyph 0 first) with local and global subroutines.
std::string cffTable(const std::vector<std::string>& charstrings, const std::vector<std::string>& locals,
                     const std::vector<std::string>& globals) {
    const std::string header("\x01\x00\x04\x04", 4);
    const std::string names = cffIndex({"Crafted"});
    const std::string strings = cffIndex({});
    const std::string globalIndex = cffIndex(globals);
    const std::size_t topSize = 3 * 5 + 2;  // CharStrings, then Private's size and offset
    const std::size_t topIndexSize = 2 + 1 + 8 + topSize;
    const std::size_t charstringsAt = header.size() + names.size() + topIndexSize + strings.size() + globalIndex.size();
    const std::string charstringIndex = cffIndex(charstrings);
    const std::size_t privateAt = charstringsAt + charstringIndex.size();
    const std::string privateDict = dictNumber(5 + 1) + "\x13";  // Subrs just after this dictionary
    const std::string top = dictNumber(static_cast<std::uint32_t>(charstringsAt)) + "\x11" +
                            dictNumber(static_cast<std::uint32_t>(privateDict.size())) +
                            dictNumber(static_cast<std::uint32_t>(privateAt)) + "\x12";
    return header + names + cffIndex({top}) + strings + globalIndex + charstringIndex + privateDict + cffIndex(locals);
}

// The same as a CFF2 table: no names, strings or endchar, one font dictionary.
std::string cff2Table(const std::vector<std::string>& charstrings, const std::vector<std::string>& locals,
                      const std::vector<std::string>& globals) {
    const std::size_t topSize = 5 + 1 + 5 + 2;  // CharStrings, FDArray
    const std::string globalIndex = cffIndex(globals, true);
    const std::size_t charstringsAt = 5 + topSize + globalIndex.size();
    const std::string charstringIndex = cffIndex(charstrings, true);
    const std::size_t fdArrayAt = charstringsAt + charstringIndex.size();
    const std::size_t fdArraySize = 4 + 1 + 8 + 11;
    const std::string privateDict = dictNumber(5 + 1) + "\x13";
    const std::string fontDict = dictNumber(static_cast<std::uint32_t>(privateDict.size())) +
                                 dictNumber(static_cast<std::uint32_t>(fdArrayAt + fdArraySize)) + "\x12";
    const std::string top = dictNumber(static_cast<std::uint32_t>(charstringsAt)) + "\x11" +
                            dictNumber(static_cast<std::uint32_t>(fdArrayAt)) + "\x0C\x24";
    return std::string("\x02\x00\x05", 3) + be(static_cast<std::uint32_t>(top.size()), 2) + top + globalIndex +
           charstringIndex + cffIndex({fontDict}, true) + privateDict + cffIndex(locals, true);
}

// A square, then a call of subroutine 0 (local or global): each subroutine
// calls the next one `calls` times, the last returns.
std::string callingSubroutines(int depth, int calls, bool global, bool cff2 = false) {
    const std::string call = global ? "\x1D" : "\x0A";
    std::vector<std::string> subrs;
    for (int level = 0; level < depth; ++level) {
        std::string subr;
        for (int i = 0; level + 1 < depth && i < calls; ++i) subr += small(level + 1 - 107) + call;
        subrs.push_back(cff2 ? subr : subr + "\x0B");
    }
    const std::string square = small(100) + small(0) + "\x15" + small(100) + small(0) + "\x05" + small(0) + small(100) +
                               "\x05" + small(-100) + small(0) + "\x05";
    const std::string glyph = square + small(-107) + call + (cff2 ? "" : "\x0E");
    TtfFont font;
    font.glyphs = {TtfGlyph{{}, {}, 500}, TtfGlyph{{}, {}, 700}};
    for (char c = 'A'; c <= 'Z'; ++c) font.characters.push_back({static_cast<std::uint32_t>(c), 1});
    const std::vector<std::string> none;
    if (cff2) return makeOtf(font, cff2Table({"", glyph}, global ? none : subrs, global ? subrs : none), "CFF2");
    return makeOtf(font, cffTable({"\x0E", glyph}, global ? none : subrs, global ? subrs : none));
}

// The time a forge of the font takes, and its error.
double secondsToForge(const std::string& font, const std::string& name, ForgeOutput& output) {
    ForgeInput input;
    input.font = spanOf(font);
    input.fontName = name;
    std::string why;
    EXPECT_TRUE(charMapByName("game", input.map, why)) << why;
    const auto start = std::chrono::steady_clock::now();
    forgeInMemory(input, output);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Subroutines calling each other 11 deep, each four times, run a few million
// steps, within FreeType's own limit of 20 million, on every load of the
// glyph (26 letters drawn in three fonts: minutes): the charstring is walked
// first, at most 20 000 steps, and the glyph refused. Shallow ones draw.
TEST(HostileFonts, CffSubroutinesCallingEachOtherAreBoundedBeforeFreeTypeRunsThem) {
    for (int kind = 0; kind < 4; ++kind) {
        const bool global = kind % 2 == 1, cff2 = kind >= 2;
        SCOPED_TRACE(cff2 ? "CFF2" : "CFF");
        ForgeOutput output;
        const double seconds = secondsToForge(callingSubroutines(11, 4, global, cff2), "font.otf", output);
        EXPECT_EQ(output.error,
                  "font.otf: glyph 1 runs more than 20000 steps of its outline's program (subroutines calling each other); "
                  "nothing was written")
            << (global ? "global" : "local");
        EXPECT_LT(seconds, 2.0);
        ASSERT_TRUE(secondsToForge(callingSubroutines(4, 2, global, cff2), "font.otf", output) < 2.0);
        EXPECT_EQ(output.error, "") << (global ? "global" : "local");
        EXPECT_FALSE(output.dictionary.empty());
    }
}

// The time budgets end a forge with the glyph it was at, whether the glyph
// alone or the whole drawing took too long (here budgets of nothing).
TEST(HostileFonts, AForgePastItsTimeEndsNamingTheGlyph) {
    const std::string font = makeTtf(tinyFont());
    const struct {
        double glyphSeconds, forgeSeconds;
        const char* error;
    } cases[] = {
        {1.0, 0.0, "font.ttf: took more than 0 s in all, at glyph 1 to measure: the font asks too much work of it; nothing was written"},
        {0.0, 10.0, "font.ttf: glyph 1 took more than 0 s to measure (0.0 s): the font asks too much work of it; nothing was written"},
    };
    for (const auto& item : cases) {
        ForgeInput input;
        input.font = spanOf(font);
        input.fontName = "font.ttf";
        input.glyphSeconds = item.glyphSeconds;
        input.forgeSeconds = item.forgeSeconds;
        std::string why;
        ASSERT_TRUE(charMapByName("game", input.map, why)) << why;
        ForgeOutput output;
        EXPECT_FALSE(forgeInMemory(input, output));
        EXPECT_EQ(output.error, item.error);
    }
}

// Each crafted font ends within two seconds and 256 MB, natively and under
// Wine: every letter a hinting loop, composites 500 wide three deep and nine
// deep, CFF subroutines calling each other.
TEST(HostileFonts, EachCraftedFontEndsWithinTwoSecondsAnd256MB) {
    TtfFont looping;
    looping.glyphs.push_back(TtfGlyph{{}, {}, 500});
    for (char c = 'A'; c <= 'Z'; ++c) {
        TtfGlyph glyph = kSquare;
        glyph.instructions = std::string("\xB8\xFF\xFD\x1C", 4);  // PUSHW -3, JMPR: back to the push
        looping.glyphs.push_back(glyph);
        looping.characters.push_back({static_cast<std::uint32_t>(c), static_cast<std::uint16_t>(c - 'A' + 1)});
    }
    std::vector<TtfGlyph> chain;
    for (int level = 0; level < 9; ++level) chain.push_back(copiesOf(static_cast<std::uint16_t>(level + 2), 1));
    chain.push_back(kSquare);
    const struct {
        const char* what;
        std::string font;
        bool drawn;
    } cases[] = {
        {"hinting loops", makeTtf(looping), true},
        {"three deep, 500 wide", fontOf({copiesOf(2, 500), copiesOf(3, 500), copiesOf(4, 500), kSquare}), false},
        {"nine deep", fontOf(chain), false},
        {"CFF subroutines", callingSubroutines(11, 4, false), false},
    };
    for (const auto& item : cases) {
        ForgeOutput output;
        const std::uint64_t before = peakMemoryBytes();
        EXPECT_LT(secondsToForge(item.font, "font", output), 2.0) << item.what;
        EXPECT_EQ(output.error.empty(), item.drawn) << item.what << ": " << output.error;
        // The program's peak grows by the forge's at most (run alone, as each
        // case natively is, that is the forge's own).
        EXPECT_LT(peakMemoryBytes(), before + (256ull << 20)) << item.what;
    }
}
