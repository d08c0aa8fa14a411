// The layout of a string as the game does it, against figures worked out by
// hand from the game's rules. The table: BANK space 10, A 20, B 30, W 40,
// unproportional 16; at scale x 0.5 they advance 5, 10, 15, 20 and 8, and
// every BANK quad is 32 × 0.5 = 16 wide and 20 × 1 = 20 tall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_text.h"
#include "text_layout.h"
#include "text_style.h"

namespace {

PropTable layoutTable() {
    PropTable table{};
    table.font[0].prop[0] = 10;        // space
    table.font[0].prop['A' - 32] = 20;
    table.font[0].prop['B' - 32] = 30;
    table.font[0].prop['W' - 32] = 40;
    table.font[0].unprop = 16;
    table.font[1].prop['A' - 32] = 12;  // PAGER
    table.font[1].unprop = 16;
    return table;
}

TextStyle baseStyle() {
    TextStyle style = *builtInStyle("plain");
    style.scaleX = 0.5;
    style.scaleY = 1.0;
    style.x = {100, 0};
    style.y = {50, 0};
    style.colour = {175, 175, 175, 255};
    return style;
}

TextStyle left(double wrapX) {
    TextStyle style = baseStyle();
    style.wrapX = {wrapX, 0};
    return style;
}

TextStyle centred(double x, double centreSize) {
    TextStyle style = baseStyle();
    style.align = TextAlign::centre;
    style.x = {x, 0};
    style.centreSize = centreSize;
    return style;
}

TextStyle right(double x, double rightJustifyWrap) {
    TextStyle style = baseStyle();
    style.align = TextAlign::right;
    style.x = {x, 0};
    style.rightJustifyWrap = rightJustifyWrap;
    return style;
}

TextStyle justified(double wrapX) {
    TextStyle style = left(wrapX);
    style.align = TextAlign::justify;
    return style;
}

TextStyle unproportional() {
    TextStyle style = left(1000);
    style.proportional = false;
    return style;
}

std::vector<std::uint16_t> codes(const std::string& text) { return std::vector<std::uint16_t>(text.begin(), text.end()); }

struct Glyph {
    char code;
    double x;
};

struct Line {
    double x, y;
    std::vector<Glyph> glyphs;
};

struct LayoutCase {
    const char* what;
    TextStyle style;
    const char* text;
    std::vector<Line> lines;
};

}  // namespace

TEST(TextLayout, LinesAndGlyphsAreWhereTheGameRulesPutThem) {
    const LayoutCase cases[] = {
        // AA+space 25 → x 125; BB: 125 + 30 > 140, next line; BB+space 35 → 135; A: 145 > 140.
        {"left, wrapped at the absolute wrapX", left(140), "AA BB A",
         {{100, 50, {{'A', 100}, {'A', 110}, {' ', 120}}},
          {100, 68, {{'B', 100}, {'B', 115}, {' ', 130}}},
          {100, 86, {{'A', 100}}}}},
        // From 0: AA+space 25; BB 55 > 50; BB+space 35, A 45 ≤ 50 fits. Centred at 320 − length/2.
        {"centred, the line width centreSize", centred(320, 50), "AA BB A",
         {{307.5, 50, {{'A', 307.5}, {'A', 317.5}, {' ', 327.5}}},
          {297.5, 68, {{'B', 297.5}, {'B', 312.5}, {' ', 327.5}, {'A', 332.5}}}}},
        // Line width 600 − 560 = 40: AA+space 25; BB 55 > 40. Placed at 600 − length.
        {"right-justified, the line width x − rightJustifyWrap", right(600, 560), "AA BB",
         {{575, 50, {{'A', 575}, {'A', 585}, {' ', 595}}}, {570, 68, {{'B', 570}, {'B', 585}}}}},
        // A A A+space = 45 fits (145 ≤ 150), BB 175 does not. The pen ends at 100 + 45: extra per space
        // (150 − 145) / (3 − 1) = 2.5; the last line gets none.
        {"justified: a non-final line's spaces get (wrapX − pen x) / (words − 1)", justified(150), "A A A BB",
         {{100, 50, {{'A', 100}, {' ', 110}, {'A', 117.5}, {' ', 127.5}, {'A', 135}, {' ', 145}}},
          {100, 68, {{'B', 100}, {'B', 115}}}}},
        // WWWWW (100) does not fit after A; on its own line it is placed whole, overflowing.
        {"a word longer than the line", left(140), "A WWWWW A",
         {{100, 50, {{'A', 100}, {' ', 110}}},
          {100, 68, {{'W', 100}, {'W', 120}, {'W', 140}, {'W', 160}, {'W', 180}, {' ', 200}}},
          {100, 86, {{'A', 100}}}}},
        {"a double space: an empty word between", left(1000), "A  A", {{100, 50, {{'A', 100}, {' ', 110}, {' ', 115}, {'A', 120}}}}},
        // The text's final space is dropped before layout: AB, length 25, centred at 320 − 12.5.
        {"a text's final space is dropped", centred(320, 1000), "AB ", {{307.5, 50, {{'A', 307.5}, {'B', 317.5}}}}},
        // A non-final line's trailing space counts: AA+space 25 at 320 − 12.5, then B.
        {"a non-final line's trailing space counts in its length", centred(320, 30), "AA B",
         {{307.5, 50, {{'A', 307.5}, {'A', 317.5}, {' ', 327.5}}}, {312.5, 68, {{'B', 312.5}}}}},
        {"tokens take no width; ~n~ breaks no line", left(1000), "~r~A~n~B~w~ A",
         {{100, 50, {{'A', 100}, {'B', 110}, {' ', 125}, {'A', 130}}}}},
        // After a token's closing ~ the next character is taken as it is: the second token's ~ draws.
        // (Then `~A` opens a token that never closes: A is its letter.)
        {"two tokens in a row", left(1000), "~r~~b~A", {{100, 50, {{'~', 100}, {'b', 100}}}}},
        {"a leading * draws nothing", left(140), "*AB A", {}},
        {"not proportional: every character the unproportional width", unproportional(), "AB A",
         {{100, 50, {{'A', 100}, {'B', 108}, {' ', 116}, {'A', 124}}}}},
    };
    const PropTable table = layoutTable();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TextLayout layout = layoutText(codes(c.text), c.style, table);
        ASSERT_EQ(layout.lines.size(), c.lines.size());
        for (std::size_t n = 0; n < c.lines.size(); ++n) {
            const LaidLine& line = layout.lines[n];
            EXPECT_DOUBLE_EQ(line.x, c.lines[n].x) << "line " << n;
            EXPECT_DOUBLE_EQ(line.y, c.lines[n].y) << "line " << n;
            ASSERT_EQ(line.glyphs.size(), c.lines[n].glyphs.size()) << "line " << n;
            for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
                EXPECT_EQ(line.glyphs[i].code, static_cast<std::uint16_t>(c.lines[n].glyphs[i].code)) << n << ":" << i;
                EXPECT_DOUBLE_EQ(line.glyphs[i].x, c.lines[n].glyphs[i].x) << n << ":" << i;
                EXPECT_DOUBLE_EQ(line.glyphs[i].y, line.y);
                EXPECT_DOUBLE_EQ(line.glyphs[i].w, 16);
                EXPECT_DOUBLE_EQ(line.glyphs[i].h, 20);
            }
        }
        EXPECT_FALSE(layout.hasBox);
        EXPECT_FALSE(layout.hangs);
    }
}

TEST(TextLayout, ColourTokensChangeTheColourOnlyWhileItIsNotBlack) {
    const PropTable table = layoutTable();
    TextStyle style = left(1000);
    const TextLayout grey = layoutText(codes("A~r~A~l~A~y~A~q~A"), style, table);
    ASSERT_EQ(grey.lines.size(), 1u);
    const std::vector<LaidGlyph>& glyphs = grey.lines[0].glyphs;
    ASSERT_EQ(glyphs.size(), 5u);
    const TextColour expected[] = {{175, 175, 175, 255}, {113, 43, 73, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(glyphs[i].colour.r, expected[i].r) << i;
        EXPECT_EQ(glyphs[i].colour.g, expected[i].g) << i;
        EXPECT_EQ(glyphs[i].colour.b, expected[i].b) << i;
    }
    style.colour = {0, 0, 0, 255};  // the menu header's black
    const TextLayout black = layoutText(codes("~r~A"), style, table);
    EXPECT_EQ(black.lines[0].glyphs[0].colour.r, 0);
}

TEST(TextLayout, PagerQuadsAreTheGlyphsWidthAndSixteenTall) {
    TextStyle style = left(1000);
    style.font = 1;
    style.scaleX = 0.84;
    const TextLayout layout = layoutText(codes("AA"), style, layoutTable());
    ASSERT_EQ(layout.lines[0].glyphs.size(), 2u);
    EXPECT_DOUBLE_EQ(layout.lines[0].glyphs[0].w, 12 * 0.84);
    EXPECT_DOUBLE_EQ(layout.lines[0].glyphs[0].h, 16);
    EXPECT_DOUBLE_EQ(layout.lines[0].glyphs[1].x, 100 + 12 * 0.84);
    style.proportional = false;  // as the game's pager: width 16, half the cell
    EXPECT_DOUBLE_EQ(layoutText(codes("A"), style, layoutTable()).lines[0].glyphs[0].w, 16 * 0.84);
}

TEST(TextLayout, TheBoxSpansTheLinesWithItsPixelMargins) {
    const PropTable table = layoutTable();
    TextStyle boxed = left(0);
    boxed.x = {26, 0};
    boxed.y = {28, 0};
    boxed.wrapX = {226, -4};  // the help box's
    boxed.background = true;
    boxed.scaleY = 1.1;
    // Three lines of 18 × 1.1; px taken as design units, then as a quarter unit.
    TextLayout layout = layoutText(codes("A WWWWWWWWWW A"), boxed, table);
    ASSERT_EQ(layout.lines.size(), 3u);
    ASSERT_TRUE(layout.hasBox);
    EXPECT_DOUBLE_EQ(layout.box[0], 22);
    EXPECT_DOUBLE_EQ(layout.box[1], 28);
    EXPECT_DOUBLE_EQ(layout.box[2], 222);
    EXPECT_DOUBLE_EQ(layout.box[3], 28 + 3 * 18 * 1.1 + 4);
    layout = layoutText(codes("A WWWWWWWWWW A"), boxed, table, PixelSize{0.25, 0.5});
    EXPECT_DOUBLE_EQ(layout.box[0], 25);
    EXPECT_DOUBLE_EQ(layout.box[2], 225);
    EXPECT_DOUBLE_EQ(layout.box[3], 28 + 3 * 18 * 1.1 + 2);

    TextStyle centredBox = centred(320, 50);
    centredBox.background = true;
    layout = layoutText(codes("AA BB A"), centredBox, table);  // two lines, the longest 45
    ASSERT_TRUE(layout.hasBox);
    EXPECT_DOUBLE_EQ(layout.box[0], 320 - 25 - 4);
    EXPECT_DOUBLE_EQ(layout.box[1], 48);
    EXPECT_DOUBLE_EQ(layout.box[2], 320 + 25 + 4);
    EXPECT_DOUBLE_EQ(layout.box[3], 50 + 2 * 18 + 2);
    centredBox.backgroundOnlyText = true;
    layout = layoutText(codes("AA BB A"), centredBox, table);
    EXPECT_DOUBLE_EQ(layout.box[0], 320 - 22.5 - 4);
    EXPECT_DOUBLE_EQ(layout.box[2], 320 + 22.5 + 4);
}

TEST(TextLayout, HangsExactlyWhenACountedTextHasAWordWiderThanTheLine) {
    struct HangCase {
        const char* what;
        TextStyle style;
        bool counted;
        const char* text;
        bool hangs;
    };
    // Left from 100 with wrapX 140: the line is 40 wide. Centred: centreSize 50.
    const HangCase cases[] = {
        {"a word as wide as the line", left(140), true, "A WW", false},
        {"a word wider than the line", left(140), true, "A WWA", true},
        {"the first word too wide hangs too", left(140), true, "WWA", true},
        {"spaces are no part of a word", left(140), true, "WW WW WW", false},
        {"tokens take no width", left(140), true, "W~r~W", false},
        {"not counted: overflows, no hang", left(140), false, "WWWWW", false},
        {"centred, a word as wide as centreSize", centred(320, 50), true, "WWA", false},
        {"centred, a word wider than centreSize", centred(320, 50), true, "WWB", true},
        {"a leading * is never drawn", left(140), true, "*WWWWW", false},
    };
    for (const HangCase& c : cases) {
        SCOPED_TRACE(c.what);
        TextStyle style = c.style;
        style.countsLines = c.counted;
        EXPECT_EQ(layoutText(codes(c.text), style, layoutTable()).hangs, c.hangs);
    }
}

TEST(TextLayout, TheHelpBoxHangsOnAWordWiderThanItsLine) {
    // help: x 26, wrapX 226 − 4 px: 196 wide at scale 0.52, so 376 width units of word.
    PropTable table{};
    table.font[0].prop['W' - 32] = 47;  // 8 W: 376 × 0.52 = 195.52
    const TextStyle& help = *builtInStyle("help");
    EXPECT_FALSE(layoutText(codes("WWWWWWWW"), help, table).hangs);
    table.font[0].prop['W' - 32] = 48;  // 384 × 0.52 = 199.68
    EXPECT_TRUE(layoutText(codes("WWWWWWWW"), help, table).hangs);
    EXPECT_FALSE(layoutText(codes("WWWWWWWW"), *builtInStyle("subtitle"), table).hangs);
}

TEST(TextLayout, TheJsonHoldsTheQuadsTheBoxAndTheHang) {
    TextStyle style = left(1000);
    style.background = true;
    style.countsLines = true;
    style.wrapX = {112, 0};
    const std::string json = layoutJson(layoutText(codes("A B"), style, layoutTable()));
    EXPECT_EQ(json,
              "{\"lines\":[{\"x\":100,\"y\":50,\"glyphs\":[{\"code\":65,\"x\":100,\"y\":50,\"w\":16,\"h\":20},"
              "{\"code\":32,\"x\":110,\"y\":50,\"w\":16,\"h\":20}]},"
              "{\"x\":100,\"y\":68,\"glyphs\":[{\"code\":66,\"x\":100,\"y\":68,\"w\":16,\"h\":20}]}],"
              "\"box\":[96,50,112,90],\"hangs\":true}");
    EXPECT_EQ(layoutJson(layoutText(codes("*A"), left(1000), layoutTable())), "{\"lines\":[],\"box\":null,\"hangs\":false}");
    EXPECT_EQ(numberText(-0.25), "-0.25");
    EXPECT_EQ(numberText(1.0 / 3), "0.3333");
    EXPECT_EQ(numberText(-12.5), "-12.5");
}

TEST(TextStyles, StyleFilesGiveEverySetting) {
    TextStyle style{};
    std::string why;
    ASSERT_TRUE(parseTextStyle("base subtitle\n# a comment\nfont heading\nscale 1.5 2\ncolour 1 2 3\nalign justify\n"
                               "wrapX 300 -4px\nposition 10 2px 20\nshadow 3\nshadowColour 9 9 9 90\nmaxLines 2\n"
                               "background yes\nbackgroundColour 0 0 0 128\ncountsLines yes\nproportional no\n"
                               "panel 1 2 3 4 5 6 7\n",
                               "mine", style, why))
        << why;
    EXPECT_EQ(style.name, "mine");
    EXPECT_EQ(style.font, 2);
    EXPECT_DOUBLE_EQ(style.scaleX, 1.5);
    EXPECT_EQ(style.colour.a, 255);
    EXPECT_EQ(style.align, TextAlign::justify);
    EXPECT_DOUBLE_EQ(style.wrapX.units, 300);
    EXPECT_DOUBLE_EQ(style.wrapX.px, -4);
    EXPECT_DOUBLE_EQ(style.x.px, 2);
    EXPECT_DOUBLE_EQ(style.y.units, 20);
    EXPECT_DOUBLE_EQ(style.y.px, 0);
    EXPECT_DOUBLE_EQ(style.centreSize, 534);  // from subtitle
    EXPECT_EQ(style.shadowColour.a, 90);
    EXPECT_EQ(style.maxLines, 2);
    EXPECT_TRUE(style.countsLines && style.background && !style.proportional && style.panel.on);

    // A box: the game counts the lines, unless the file says otherwise.
    ASSERT_TRUE(parseTextStyle("background yes\n", "boxed", style, why)) << why;
    EXPECT_TRUE(style.countsLines);
    ASSERT_TRUE(parseTextStyle("background yes\ncountsLines no\n", "boxed", style, why)) << why;
    EXPECT_FALSE(style.countsLines);
    ASSERT_TRUE(parseTextStyle("base help\nbackground no\n", "boxed", style, why)) << why;
    EXPECT_TRUE(style.countsLines);  // help's own

    const char* const bad[] = {"font comic\n",     "scale 1\n",      "scale 101 1\n", "position 2000000 0\n",
                               "colour 1 2 256\n", "align middle\n", "shadow\n",      "maxLines 1.5\n",
                               "scale 1 1\nbase help\n", "wrapX 10 4pt\n", "scale nan 1\n"};
    for (const char* text : bad) {
        EXPECT_FALSE(parseTextStyle(text, "bad", style, why)) << text;
        EXPECT_EQ(why.rfind("line ", 0), 0u) << why;
    }
}

TEST(TextStyles, EveryBuiltInStyleIsThere) {
    const char* const names[] = {"help", "subtitle", "mission-passed", "mission-title", "wasted", "big4", "big6",
                                 "pager", "zone", "vehicle", "clock", "money", "menu-item", "menu-header", "radio",
                                 "plain"};
    for (const char* name : names) EXPECT_NE(builtInStyle(name), nullptr) << name;
    EXPECT_TRUE(builtInStyle("help")->countsLines);
    EXPECT_TRUE(builtInStyle("menu-item")->countsLines);
    EXPECT_EQ(builtInStyle("zone")->maxLines, 1);
    EXPECT_EQ(builtInStyle("help")->maxLines, 0);
}

// The game's own layout code differs from the rules above in a few ways; each
// case here is one of them, worked out by hand from the game's arithmetic.
TEST(TextLayout, CodesPastAFontsWidthsReadTheNextFontsRow) {
    PropTable table = layoutTable();
    table.font[2].prop['A' - 32] = 27;  // HEADING
    table.font[2].unprop = 19;
    TextStyle bank = left(1000);
    TextStyle heading = bank;
    heading.font = 2;
    const struct {
        int code;
        const TextStyle& style;
        int width;
    } cases[] = {
        {'A', bank, 20},
        {224, bank, 16},             // index 192: BANK's unproportional width
        {225 + ('A' - 32), bank, 12},  // PAGER's A
        {224 + 193, bank, 16},       // PAGER's unproportional width
        {418 + ('A' - 32), bank, 27},  // HEADING's A
        {224 + 2 * 193, bank, 19},
        {225 + 2 * 193, bank, 0},    // past the three fonts
        {224 + ('A' - 32), heading, 0},
        {31, bank, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(widthOfCode(c.code, c.style, table), c.width) << c.code;
    // Not proportional: every code the unproportional width, past the table too.
    EXPECT_EQ(widthOfCode(300, unproportional(), table), 16);
    const TextLayout layout = layoutText({'A', 258, 'A'}, bank, table);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(layout.lines[0].glyphs[2].x, 100 + 10 + 6);
}

TEST(TextLayout, AWordFitsAsTheGameAddsInSinglePrecision) {
    // A and its nine-A neighbour are 0.1 and 0.9 at scale 0.1 (space 0): exactly 1, the line's
    // width; in single precision 0.1f + 9 × 0.1f = 1.00000012 > 1, so the game breaks the line.
    PropTable table{};
    table.font[0].prop['A' - 32] = 1;
    TextStyle style = centred(320, 1);
    style.scaleX = 0.1;
    EXPECT_EQ(layoutText(codes("A AAAAAAAAA"), style, table).lines.size(), 2u);
    style.centreSize = 1.0000002;
    EXPECT_EQ(layoutText(codes("A AAAAAAAAA"), style, table).lines.size(), 1u);
}

TEST(TextLayout, RightAlignedCountedLinesMeasureFromZeroAgainstWrapX) {
    // Right edge 600, wrapX 200: the counter starts at 0, so a word hangs only past 200
    // (ten W: 200; eleven: 220), not past wrapX − x (−400).
    TextStyle style = right(600, 560);
    style.wrapX = {200, 0};
    style.countsLines = true;
    EXPECT_FALSE(layoutText(codes("A WWWWWWWWWW"), style, layoutTable()).hangs);
    EXPECT_TRUE(layoutText(codes("A WWWWWWWWWWW"), style, layoutTable()).hangs);
}

TEST(TextLayout, AnEmptyHelpTextIsABoxOfNoLines) {
    const TextLayout layout = layoutText(codes(" "), *builtInStyle("help"), layoutTable());
    EXPECT_TRUE(layout.lines.empty());
    ASSERT_TRUE(layout.hasBox);
    EXPECT_DOUBLE_EQ(layout.box[1], 28);
    EXPECT_DOUBLE_EQ(layout.box[3], 28 + 4);  // zero lines and the 4 px margin
    EXPECT_FALSE(layout.hangs);
}

TEST(TextLayout, ThePagerShowsItsFirstEightCharacters) {
    const TextLayout layout = layoutText(codes("AAAA AAAAAA"), *builtInStyle("pager"), layoutTable());
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].glyphs.size(), 8u);  // AAAA, the space, AAA
}

TEST(TextLayout, TheLanguageScalesFiveStyles) {
    EXPECT_EQ(languageOfTextFile("TEXT/German.GXT"), "german");
    EXPECT_EQ(languageOfTextFile("c:\\game\\text\\spanish.gxt"), "spanish");
    EXPECT_EQ(languageOfTextFile("american.gxt"), "");
    EXPECT_EQ(languageOfTextFile("russian.gxt"), "");
    const struct {
        const char* style;
        const char* language;
        double scaleX, scaleY;
    } cases[] = {
        {"help", "german", 0.442, 0.935},        {"help", "french", 0.52, 1.1},
        {"mission-title", "french", 0.884, 1.36}, {"mission-title", "spanish", 0.884, 1.36},
        {"mission-title", "german", 1.04, 1.6},   {"wasted", "french", 1.4, 1.4},
        {"wasted", "german", 1.4, 1.4},           {"wasted", "italian", 2.0, 2.0},
        {"zone", "spanish", 0.96, 1.2},           {"vehicle", "italian", 1.02, 1.2},
        {"vehicle", "spanish", 1.02, 1.2},        {"vehicle", "", 1.2, 1.2},
        {"subtitle", "german", 0.48, 1.12},
    };
    for (const auto& c : cases) {
        const TextStyle scaled = styleInLanguage(*builtInStyle(c.style), c.language);
        EXPECT_DOUBLE_EQ(scaled.scaleX, c.scaleX) << c.style << " " << c.language;
        EXPECT_DOUBLE_EQ(scaled.scaleY, c.scaleY) << c.style << " " << c.language;
    }
}

TEST(TextLayout, MenuItemsDrawTheirBlackLayerUpAndLeftOfTheText) {
    const TextStyle& item = *builtInStyle("menu-item");
    EXPECT_DOUBLE_EQ(item.x.units, 321);
    EXPECT_DOUBLE_EQ(item.y.units, 115);
    EXPECT_DOUBLE_EQ(item.shadowPx, -1);  // the black layer at (320, 114)
    // WASTED sets no wrap: it keeps the clock's right-justify wrap, 0.
    EXPECT_DOUBLE_EQ(builtInStyle("wasted")->rightJustifyWrap, 0);
}
