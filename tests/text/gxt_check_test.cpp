// The check by uses: each text in the styles of its uses, printed as each
// use prints it, its codes looked at in the fonts it is drawn in.
#include <gtest/gtest.h>

#include <string>

#include "gxt_check.h"

namespace {

GxtEntry entry(const std::string& key, const std::string& text) {
    return GxtEntry{key, std::vector<std::uint16_t>(text.begin(), text.end())};
}

}  // namespace

TEST(GxtCheck, ACodeIsLookedAtInEachFontItsUsesDrawItIn) {
    PropTable table{};
    for (auto& font : table.font) {
        for (std::uint16_t& width : font.prop) width = 16;
        font.unprop = 16;
    }
    table.font[0].prop['Q' - 32] = 0;  // BANK's Q
    GxtText text;
    text.entries = {entry("PG1", "Q"), entry("PG2", "QQ"), entry("SUB", "Q")};
    text.entries[0].codes = std::vector<std::uint16_t>{'Q', 300};  // 300: no cell in any font
    TextUses uses;
    std::string why;
    ASSERT_TRUE(parseTextUses("PG* pager\nSUB subtitle help\n", uses, why)) << why;
    const GxtCheck check = checkGxtUses(text, uses, table, nullptr, PrintSettings{});
    // PAGER reads every code's unproportional width (16): Q is no zero there. SUB counts once in BANK
    // though two of its uses draw in it.
    EXPECT_EQ(gxtCheckText(check),
              "zero 81 1 bank\nempty 300 1 pager\n"
              "3 keys: 0 hang the game, 0 have too many lines, 0 reach off the screen, 0 cover the radar, 0 overflow the "
              "game's buffer; 1 character has no glyph, 1 has width 0; 0 not shown by the game\n");
}

TEST(GxtCheck, UsesAreReadLineByLine) {
    TextUses uses;
    std::string why;
    ASSERT_TRUE(parseTextUses("# comment\nA1 big2 big4+number\r\nFE* menu\n\nA1 help\n", uses, why)) << why;
    const std::vector<TextUse> found = usesOfKey(uses, "A1");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[1].name, "big4+number");
    EXPECT_TRUE(found[1].number);
    EXPECT_EQ(std::string(found[1].kind->style), "big4");
    EXPECT_EQ(usesOfKey(uses, "FEC_ORR").size(), 1u);
    EXPECT_TRUE(usesOfKey(uses, "F").empty());
    for (const char* bad : {"A1\n", "A1 shout\n", "A1 help+more\n", "TOOLONGKEY help\n"}) {
        TextUses none;
        EXPECT_FALSE(parseTextUses(bad, none, why)) << bad;
        EXPECT_EQ(why.rfind("line 1: ", 0), 0u) << why;
    }
    // The built-in table: the scripts' 1,267 keys and the game's own texts.
    EXPECT_EQ(usesOfKey(builtInTextUses(), "M_PASS").size(), 2u);
    EXPECT_EQ(usesOfKey(builtInTextUses(), "EBAL_1")[0].name, "help");
    EXPECT_TRUE(usesOfKey(builtInTextUses(), "HELP15").empty());  // skipped with the PC's controls
    EXPECT_EQ(std::string(usesOfKey(builtInTextUses(), "WIN_INIT")[0].kind->word), "windows");
    EXPECT_EQ(std::string(usesOfKey(builtInTextUses(), "FEA_FM3")[0].kind->style), "radio");
}
