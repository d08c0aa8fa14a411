// The game's texts as lines of UTF-8 and back: the codes each map writes as
// characters, the escapes that keep every code, the file the lines build
// (keys sorted, texts in their order) and the lines refused, by number.
#include <gtest/gtest.h>

#include "char_map.h"
#include "gxt_builder.h"
#include "gxt_check.h"
#include "gxt_keys.h"
#include "gxt_reader.h"
#include "gxt_text_lines.h"
#include "gxt_writer.h"

using namespace testsupport;

namespace {

CharMap builtIn(const char* name) {
    CharMap map{};
    std::string why;
    EXPECT_TRUE(charMapByName(name, map, why)) << why;
    return map;
}

GxtText readBytes(const std::vector<unsigned char>& bytes) {
    GxtText text;
    std::string why;
    EXPECT_TRUE(readGxt(ByteSpan{bytes.data(), bytes.size()}, text, why)) << why;
    return text;
}

GxtText readSample(const std::string& bytes) {
    return readBytes(std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

}  // namespace

TEST(GxtTextLines, EachCodeIsWrittenAsACharacterOnlyWhereItReadsBackAsThatCode) {
    const CharMap game = builtIn("game");
    const CharMap polish = builtIn("polish");
    const CharMap russian = builtIn("russian");
    const struct {
        const CharMap& map;
        std::vector<std::uint16_t> codes;
        const char* written;
    } cases[] = {
        // "JESTEŚ MARTWY" of the Polish release: Ś is 128.
        {polish, {'J', 'E', 'S', 'T', 'E', 128, ' ', 'M'}, u8"JESTE\u015A M"},
        {game, {'J', 'E', 'S', 'T', 'E', 128}, u8"JESTE\u00C0"},
        // ż 160, ó 159, ł 153, ć 156; the game's own ó (166) and Ó (143) are escaped.
        {polish, {'a', 160, 159, 153, 156, 166, 143}, u8"a\u017C\u00F3\u0142\u0107\\x{A6}\\x{8F}"},
        {russian, {128, 159, 160, 191, 192}, u8"\u0410\u042F\u0430\u044F\\x{C0}"},
        // Codes past the slots, below 32 and 127: escaped; a backslash before an x too.
        {game, {0x402, 5, 9, 10, 127, 0xFFFF}, "\\x{402}\\x{5}\\x{9}\\x{A}\\x{7F}\\x{FFFF}"},
        {game, {'\\', 'x', '{', '4', '1', '}', '\\', 'n'}, "\\x{5C}x{41}\\n"},
        {game, {'~', 'r', '~', '*', ' '}, "~r~* "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8OfCodes(c.codes, c.map), c.written);
        // And back: the same codes.
        std::vector<GxtEntry> entries;
        std::string why;
        ASSERT_TRUE(parseGxtTextLines(std::string("K\t") + c.written + "\n", c.map, entries, why)) << c.written << ": " << why;
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].codes, c.codes) << c.written;
    }
}

TEST(GxtTextLines, KeysAreWrittenAsTheirBytesNeverSignExtended) {
    EXPECT_EQ(gxtKeyText("CO_ALL"), "CO_ALL");
    EXPECT_EQ(gxtKeyText("\xE9t\xE9"), "\\x{E9}t\\x{E9}");
    EXPECT_EQ(gxtKeyText("A B\\"), "A\\x{20}B\\x{5C}");
}

TEST(GxtTextLines, TheLinesBuildTheFileTheyCameFromByteForByte) {
    // Keys sorted, the texts laid out in another order (as the real files have
    // them, grouped by mission), 16-bit codes and codes no map names.
    const std::vector<GxtSample> entries = {{"AA", asciiCodes("first key, last text")},
                                            {"BB", {'H', 0x402, 0xFFFF, 1, 128}},
                                            {"CC", {}},
                                            {"ZZ_7ABC", asciiCodes("~k~~PED_FIREWEAPON~ \\x")}};
    for (const std::vector<std::size_t>& order :
         {std::vector<std::size_t>{0, 1, 2, 3}, std::vector<std::size_t>{3, 1, 2, 0}, std::vector<std::size_t>{2, 0, 3, 1}}) {
        const std::string file = makeGxt(entries, order);
        for (const char* name : {"game", "polish", "russian"}) {
            const CharMap map = builtIn(name);
            const GxtText text = readSample(file);
            const std::vector<GxtEntry> laidOut = entriesInTextOrder(text);
            ASSERT_EQ(laidOut.size(), 4u);
            for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(laidOut[i].key, entries[order[i]].key);
            std::vector<GxtEntry> parsed;
            std::string why;
            ASSERT_TRUE(parseGxtTextLines(gxtTextLines(laidOut, map), map, parsed, why)) << why;
            const std::vector<unsigned char> built = gxtBytesOf(parsed);
            EXPECT_EQ(std::string(built.begin(), built.end()), file) << name;
            EXPECT_EQ(gxtFileSize(parsed), file.size());
        }
    }
}

TEST(GxtTextLines, TheFileSortsItsKeysAndKeepsTheTextsInTheOrderGiven) {
    std::vector<GxtEntry> entries;
    std::string why;
    ASSERT_TRUE(parseGxtTextLines("\xEF\xBB\xBFZED\tlast\r\n\r\nALPHA\tfirst\nMID\t\n", builtIn("game"), entries, why)) << why;
    const GxtText text = readBytes(gxtBytesOf(entries));
    ASSERT_EQ(text.entries.size(), 3u);
    EXPECT_EQ(text.entries[0].key, "ALPHA");
    EXPECT_EQ(text.entries[1].key, "MID");
    EXPECT_EQ(text.entries[2].key, "ZED");
    EXPECT_EQ(text.entries[2].offset, 0u);                 // ZED's text first, as listed
    EXPECT_EQ(text.entries[0].offset, 10u);                // after "last" and its 0
    EXPECT_EQ(text.entries[1].offset, 10u + 12u);          // after "first" and its 0
    EXPECT_TRUE(keyFindingsOf(text).empty());
}

TEST(GxtTextLines, ALineThatIsNoEntryIsRefusedByItsNumber) {
    const CharMap polish = builtIn("polish");
    const std::pair<const char*, const char*> cases[] = {
        {"A\tok\nno tab here\n", "line 2: no tab between the key and its text"},
        {"\tempty key\n", "line 1: the key \"\" is not 1 to 7 of A-Z, 0-9 and _"},
        {"TOOLONGK\tx\n", "line 1: the key \"TOOLONGK\" is not 1 to 7"},
        {"lower\tx\n", "line 1: the key \"lower\" is not"},
        {"A B\tx\n", "line 1: the key \"A\\x{20}B\" is not"},
        {"A\tx\nB\ty\n\nA\tz\n", "line 4: the key A was given on line 1"},
        {"A\tx\nB\t\xC3\x80 is the game's, not Polish\n", "line 2: \"\xC3\x80\" (U+00C0) has no code in the map"},
        {"A\t\xE2\x82\xAC\n", "line 1: \"\xE2\x82\xAC\" (U+20AC) has no code in the map"},
        {"A\tbad \xC3(\n", "line 1: holds bytes that are no UTF-8"},
        {"A\t\xC0\xAF overlong\n", "line 1: holds bytes that are no UTF-8"},
        {"A\t\xED\xA0\x80 surrogate\n", "line 1: holds bytes that are no UTF-8"},
        {"A\tcut \xE2\x82", "line 1: holds bytes that are no UTF-8"},
        {"A\t\\x{}\n", "line 1: \\x{ needs 1 to 4 hex digits"},
        {"A\t\\x{0}\n", "line 1: \\x{ needs 1 to 4 hex digits, not all 0"},
        {"A\t\\x{10000}\n", "line 1: \\x{ needs 1 to 4 hex digits"},
        {"A\t\\x{41\n", "line 1: \\x{ needs 1 to 4 hex digits"},
        {"A\ttab\tinside\n", "line 1: (U+0009) has no code in the map"},
    };
    for (const auto& c : cases) {
        std::vector<GxtEntry> entries;
        std::string why;
        EXPECT_FALSE(parseGxtTextLines(c.first, polish, entries, why)) << c.first;
        EXPECT_EQ(why.find(c.second), 0u) << c.first << " gave: " << why;
        EXPECT_TRUE(entries.empty());
    }
}

TEST(GxtTextLines, TheFileMayHoldNoMoreThanTheGameReads) {
    // 16 + 12 + 2 × (n + 1) bytes for one entry of n codes.
    const std::size_t most = (kGameReadsGxtBytes - 16 - 12) / 2 - 1;
    std::vector<GxtEntry> entries(1);
    entries[0].key = "BIG";
    entries[0].codes = std::vector<std::uint16_t>(most, 'A');
    std::string why;
    EXPECT_EQ(gxtFileSize(entries), kGameReadsGxtBytes);
    EXPECT_TRUE(fitsTheGame(entries, why)) << why;
    entries[0].codes = std::vector<std::uint16_t>(most + 1, 'A');
    EXPECT_FALSE(fitsTheGame(entries, why));
    EXPECT_EQ(why, "the text file would be 262146 bytes, 2 bytes over the 262144 (256 KiB) the game reads: shorten the texts");
}

TEST(GxtKeys, UnsortedDuplicateAndNonAsciiKeysAreFound) {
    const GxtText text = readSample(makeGxt({{"B", {'b'}}, {"A", {'a'}}, {"C", {'c'}}, {"C", {'d'}},
                                             {"\xE9t\xE9", {'e'}}}));
    const std::string expected = "unsorted A after B\nduplicate C\nnot-ascii \\x{E9}t\\x{E9}\n";
    EXPECT_EQ(keyFindingsText(keyFindingsOf(text)), expected);
    EXPECT_TRUE(keyFindingsOf(readSample(makeGxt({{"A", {}}, {"B", {}}}))).empty());
}
