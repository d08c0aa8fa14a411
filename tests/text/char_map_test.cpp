// The character maps: the built-in ones at the codes the game and the
// translations use, and map files (a byte order mark skipped) with their
// errors named by line.
#include <gtest/gtest.h>

#include "char_map.h"
#include "game_text.h"
#include "scratch.h"

using namespace testsupport;

namespace {

std::uint32_t at(const CharMap& map, int code) { return map.codePoint[code - 32]; }

}  // namespace

TEST(CharMap, TheBuiltInMapsPutEachCharacterAtItsGameCode) {
    CharMap game{}, russian{};
    std::string why;
    ASSERT_TRUE(charMapByName("game", game, why));
    ASSERT_TRUE(charMapByName("russian", russian, why));
    const struct {
        const CharMap& map;
        int code;
        std::uint32_t codePoint;
    } cases[] = {
        {game, 32, 0x20},     {game, 65, 'A'},      {game, 95, '_'},      {game, 127, 0},   {game, 128, 0xC0},
        {game, 131, 0xC4},    {game, 150, 0xDF},    {game, 151, 0xE0},    {game, 172, 0xFC},   {game, 173, 0xD1},
        {game, 174, 0xF1},    {game, 175, 0xBF},    {game, 176, 0xA1},    {game, 177, 0},      {game, 223, 0},
        {russian, 65, 'A'},   {russian, 128, 0x410}, {russian, 159, 0x42F}, {russian, 160, 0x430},
        {russian, 191, 0x44F}, {russian, 192, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(at(c.map, c.code), c.codePoint) << "code " << c.code;
    EXPECT_EQ(slotOfCodePoint(russian, 0x416), 134 - 32);
    EXPECT_EQ(slotOfCodePoint(russian, 0xC0), -1);  // Russian letters took the accented ones' codes
}

TEST(CharMap, AMapFileGivesOnlyItsOwnCodes) {
    ScratchDir folder;
    writeFile(folder.file("polish.map"),
              "# Polish over the accented capitals\r\n"
              "128 U+015A   # Ś\r\n"
              "\r\n"
              "   151\tu+015b\r\n"
              "223 U+1F600");  // no line end at the end
    CharMap map{};
    std::string why;
    ASSERT_TRUE(charMapByName(folder.file("polish.map").c_str(), map, why)) << why;
    for (int code = 32; code < 224; ++code) {
        const std::uint32_t expected = code == 128 ? 0x15A : code == 151 ? 0x15B : code == 223 ? 0x1F600 : 0;
        EXPECT_EQ(at(map, code), expected) << "code " << code;
    }
}

TEST(CharMap, AByteOrderMarkAtTheStartIsSkippedAndNowhereElse) {
    const struct {
        const char* text;
        bool read;
    } cases[] = {
        {"\xEF\xBB\xBF" "128 U+015A\n", true},
        {"\xEF\xBB\xBF# Notepad's\n128 U+015A\n", true},
        {"\xEF\xBB\xBF", true},
        {"# first\n\xEF\xBB\xBF" "128 U+015A\n", false},  // line 2: no CODE U+XXXX
        {"\xEF\xBB" "128 U+015A\n", false},               // a mark cut short
    };
    for (const auto& c : cases) {
        ScratchDir folder;
        writeFile(folder.file("marked.map"), c.text);
        CharMap map{};
        std::string why;
        EXPECT_EQ(charMapByName(folder.file("marked.map").c_str(), map, why), c.read) << c.text << ": " << why;
        if (c.read && std::string(c.text).find("128") != std::string::npos) EXPECT_EQ(at(map, 128), 0x15Au);
        if (!c.read) EXPECT_NE(why.find("expected CODE U+XXXX"), std::string::npos) << why;
    }
}

TEST(CharMap, TheBuiltInPolishMapIsThePolishReleasesEncodingAsTheExampleMapFileGivesIt) {
    CharMap polish{}, file{}, russian{};
    std::string why;
    ASSERT_TRUE(charMapByName("polish", polish, why));
    ASSERT_TRUE(charMapByName("russian", russian, why));
    const std::string path = std::string(GLYPH_GOLDEN_DIR) + "/../../docs/polish.map";
    ASSERT_TRUE(charMapByName(path.c_str(), file, why)) << why;
    // The release's codes: capitals over the game's accented ones, 132 (Æ) kept,
    // each small letter 23 codes on.
    const std::pair<int, std::uint32_t> capitals[] = {{128, 0x15A}, {129, 0x179}, {130, 0x141}, {131, 0x104},
                                                      {133, 0x106}, {134, 0x118}, {135, 0x143}, {136, 0xD3},
                                                      {137, 0x17B}};
    for (const auto& capital : capitals) {
        EXPECT_EQ(characterOfCode(polish, capital.first), capital.second) << capital.first;
        EXPECT_EQ(characterOfCode(polish, capital.first + 23), capital.second + (capital.second == 0xD3 ? 0x20 : 1))
            << capital.first + 23;
    }
    EXPECT_EQ(characterOfCode(polish, 132), 0xC6u);  // Æ
    EXPECT_EQ(characterOfCode(polish, 155), 0xE6u);  // æ
    EXPECT_EQ(characterOfCode(polish, 143), 0u);     // the game's Ó: Ó is 136 here
    EXPECT_EQ(characterOfCode(polish, 166), 0u);
    // The example file read through the game's codes is the built-in map, code for code.
    for (int code = 32; code < 224; ++code) {
        EXPECT_EQ(characterOfCode(file, code), characterOfCode(polish, code)) << "code " << code;
    }
    // The Russian release has no Ё or ё.
    EXPECT_EQ(slotOfCodePoint(russian, 0x401), -1);
    EXPECT_EQ(slotOfCodePoint(russian, 0x451), -1);
}

TEST(CharMap, AMapFileReadsTheCodesItDoesNotNameAsTheGameHasThem) {
    ScratchDir folder;
    writeFile(folder.file("some.map"), "128 U+0104\n150 U+00C0\n");  // Ą over À, and À moved to 150 (ß)
    CharMap map{};
    std::string why;
    ASSERT_TRUE(charMapByName(folder.file("some.map").c_str(), map, why)) << why;
    const std::pair<int, std::uint32_t> cases[] = {
        {65, 'A'}, {95, '_'}, {32, ' '}, {127, 0},  // ASCII as itself, 127 nothing
        {128, 0x104}, {150, 0xC0},                  // the map's own
        {129, 0xC1},                                // Á: the game's
        {31, 0}, {224, 0}, {0x402, 0},              // no slot
    };
    for (const auto& c : cases) EXPECT_EQ(characterOfCode(map, c.first), c.second) << "code " << c.first;
    // And the other way: À goes to the map's 150, Ą to 128, A to 65; ß has no code left.
    EXPECT_EQ(codeOfCharacter(&map, 0xC0), 150);
    EXPECT_EQ(codeOfCharacter(&map, 0x104), 128);
    EXPECT_EQ(codeOfCharacter(&map, 'A'), 65);
    EXPECT_LT(codeOfCharacter(&map, 0xDF), 32);
}

TEST(CharMap, TextThroughAMapFileKeepsTheGameCodesItDoesNotTake) {
    ScratchDir folder;
    writeFile(folder.file("polish.map"), "128 U+0104\n151 U+0105\n");
    CharMap map{};
    std::string why;
    ASSERT_TRUE(charMapByName(folder.file("polish.map").c_str(), map, why)) << why;
    int skipped = 0;
    // A, Ą, ą, É (game code 135), and À, whose code 128 now shows Ą.
    const std::vector<int> indices = glyphIndicesOf(u8"A\u0104\u0105\u00C9\u00C0", skipped, &map);
    EXPECT_EQ(indices, (std::vector<int>{'A' - 32, 128 - 32, 151 - 32, 135 - 32}));
    EXPECT_EQ(skipped, 1);
}

TEST(CharMap, ABadLineIsNamedByItsNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"65 U+41\n66\n", "line 2: expected CODE U+XXXX"},
        {"31 U+41\n", "line 1: the code lies outside 32 to 223"},
        {"# ok\n224 U+41\n", "line 2: the code lies outside 32 to 223"},
        {"65 0041\n", "line 1: expected CODE U+XXXX"},
        {"65 U+41 B\n", "line 1: expected CODE U+XXXX"},
        {"65 U+\n", "line 1: expected CODE U+XXXX"},
        {"65 U+1234567\n", "line 1: expected CODE U+XXXX"},
        {"65 U+110000\n", "line 1: no character has that number"},
        {"65 U+D800\n", "line 1: no character has that number"},
        {"65 U+0\n", "line 1: no character has that number"},
        {"65 U+41\n\n65 U+42\n", "line 3: the code was given a character before"},
        {"-65 U+41\n", "line 1: expected CODE U+XXXX"},
        {"00065 U+41\n", "line 1: expected CODE U+XXXX"},
    };
    for (const auto& c : cases) {
        ScratchDir folder;
        writeFile(folder.file("bad.map"), c.first);
        CharMap map{};
        std::string why;
        EXPECT_FALSE(charMapByName(folder.file("bad.map").c_str(), map, why)) << c.first;
        EXPECT_NE(why.find(c.second), std::string::npos) << c.first << " gave: " << why;
        EXPECT_NE(why.find("bad.map"), std::string::npos) << why;
    }
}

TEST(CharMap, ANameThatIsNeitherAMapNorAFileIsRefused) {
    CharMap map{};
    std::string why;
    EXPECT_FALSE(charMapByName("klingon", map, why));
    EXPECT_NE(why.find("no built-in map"), std::string::npos) << why;
}
