// The GTA III text reader on files the tests write: keys in file order,
// 16-bit codes, and every damaged or cut file refused with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gxt_builder.h"
#include "gxt_check.h"
#include "gxt_reader.h"
#include "text_style.h"
#include "scratch.h"

using namespace testsupport;

namespace {

bool readBytes(const std::string& bytes, GxtText& text, std::string& why) {
    return readGxt(ByteSpan{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, text, why);
}

void set32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

TEST(GxtReader, KeysComeInFileOrderWithTheirSixteenBitCodes) {
    ScratchDir folder;
    writeFile(folder.file("american.gxt"),
              makeGxt({{"BEEF", asciiCodes("Moo")}, {"CAR", {0x0410, 0xFFFF, 0x7E, 0x20}}, {"EIGHTCHR", {}},
                       {"A", asciiCodes("x")}}));
    GxtText text;
    std::string why;
    ASSERT_TRUE(readGxtFile(folder.file("american.gxt").c_str(), text, why)) << why;
    ASSERT_EQ(text.entries.size(), 4u);
    EXPECT_EQ(text.entries[0].key, "BEEF");
    EXPECT_EQ(text.entries[0].codes, asciiCodes("Moo"));
    EXPECT_EQ(text.entries[1].codes, (std::vector<std::uint16_t>{0x0410, 0xFFFF, 0x7E, 0x20}));
    EXPECT_EQ(text.entries[2].key, "EIGHTCHR");  // eight characters, no NUL
    EXPECT_TRUE(text.entries[2].codes.empty());
    EXPECT_EQ(text.entries[3].key, "A");  // out of order: as the file has it
    EXPECT_TRUE(text.unseenKeys.empty());
    EXPECT_EQ(findGxtEntry(text, "CAR"), &text.entries[1]);
    EXPECT_EQ(findGxtEntry(text, "car"), nullptr);
}

TEST(GxtReader, DamagedFilesAreRefusedWithTheirReason) {
    const std::string good = makeGxt({{"ONE", asciiCodes("Hi")}, {"TWO", asciiCodes("Yo")}});
    // TKEY 8 + 24, TDAT header at 32, its data (12 bytes) at 40.
    struct Damage {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    std::string badTag = good;
    badTag[0] = 'X';
    std::string oddKeys = good;
    set32(oddKeys, 4, 23);
    std::string longKeys = good;
    set32(longKeys, 4, 240);
    std::string noTexts = good;
    noTexts[32] = 'X';
    std::string longTexts = good;
    set32(longTexts, 36, 13);
    std::string pastEnd = good;
    set32(pastEnd, 20, 12);  // TWO's offset: TDAT's size
    std::string lastByte = good;
    set32(lastByte, 20, 11);  // one byte left: no whole character
    std::string unterminated = good;
    unterminated[good.size() - 2] = 'Z';  // TWO's final 0
    const Damage damages[] = {
        {"empty", "", "too short"},
        {"no TKEY", badTag, "no TKEY"},
        {"a TKEY size of no whole entries", oddKeys, "no multiple of 12"},
        {"TKEY past the end", longKeys, "TKEY chunk runs past the end"},
        {"cut after TKEY", good.substr(0, 36), "no TDAT chunk after TKEY (truncated)"},
        {"no TDAT", noTexts, "no TDAT chunk"},
        {"TDAT past the end", longTexts, "TDAT chunk runs past the end"},
        {"cut inside TDAT", good.substr(0, good.size() - 1), "truncated"},
        {"an offset at TDAT's end", pastEnd, "entry 2 (TWO) points past the end of TDAT"},
        {"an offset at its last byte", lastByte, "entry 2 (TWO) points past the end of TDAT"},
        {"a text without its final 0", unterminated, "entry 2 (TWO): its text runs to the end of TDAT"},
    };
    for (const Damage& damage : damages) {
        GxtText text;
        text.entries.push_back({"OLD", {}});
        std::string why;
        EXPECT_FALSE(readBytes(damage.bytes, text, why)) << damage.what;
        EXPECT_NE(why.find(damage.reason), std::string::npos) << damage.what << ": " << why;
        EXPECT_TRUE(text.entries.empty()) << damage.what;
    }
    GxtText text;
    std::string why;
    EXPECT_TRUE(readBytes(good, text, why)) << why;
}

TEST(GxtReader, EntriesPastTheFirst256KiBAreUnseenByTheGame) {
    // Texts of 1000 characters (2002 bytes): the 131st ends past 262144 bytes.
    std::vector<GxtSample> entries;
    for (int i = 0; i < 140; ++i) entries.push_back({"K" + std::to_string(1000 + i), std::vector<std::uint16_t>(1000, 'a')});
    const std::string bytes = makeGxt(entries);
    ASSERT_GT(bytes.size(), kGameReadsGxtBytes);
    // The data starts at 8 + 140 × 12 + 8 = 1696; text i ends at 1696 + 2002 (i + 1).
    const std::size_t seen = (kGameReadsGxtBytes - 1696) / 2002;
    GxtText text;
    std::string why;
    ASSERT_TRUE(readBytes(bytes, text, why)) << why;
    ASSERT_EQ(text.entries.size(), seen);
    EXPECT_EQ(text.entries.back().key, "K" + std::to_string(1000 + seen - 1));
    ASSERT_EQ(text.unseenKeys.size(), 140 - seen);
    EXPECT_EQ(text.unseenKeys.front(), "K" + std::to_string(1000 + seen));
}

// A crafted file of many keys on one long text, and keys inside it: each
// text is decoded once and shared, however many entries point at it.
TEST(GxtReader, EntriesSharingATextShareItsCodes) {
    std::vector<std::uint16_t> data(60000, 'a');
    data[29999] = 0;  // "a" × 29999, 0, "a" × 29999, 0
    data.back() = 0;
    data.push_back(0x4241);  // an odd offset into it reads other codes
    data.push_back(0x0043);
    data.push_back(0);
    std::vector<GxtKeyAt> keys;
    for (int i = 0; i < 10000; ++i) keys.push_back({"S" + std::to_string(i), 0});
    keys.push_back({"TAIL", 2 * 29990});
    keys.push_back({"SECOND", 2 * 30000});
    keys.push_back({"ODD", 2 * 60000 + 1});
    const std::string bytes = makeGxtAt(keys, data);
    ASSERT_LT(bytes.size(), kGameReadsGxtBytes);
    GxtText text;
    std::string why;
    ASSERT_TRUE(readBytes(bytes, text, why)) << why;
    ASSERT_EQ(text.entries.size(), keys.size());
    EXPECT_EQ(text.entries[0].codes, std::vector<std::uint16_t>(29999, 'a'));
    EXPECT_TRUE(text.entries[9999].codes.isSameTextAs(text.entries[0].codes));
    EXPECT_EQ(text.entries[10000].codes, std::vector<std::uint16_t>(9, 'a'));
    EXPECT_EQ(text.entries[10001].codes, std::vector<std::uint16_t>(29999, 'a'));
    EXPECT_FALSE(text.entries[10001].codes.isSameTextAs(text.entries[0].codes)) << "another offset, another text";
    EXPECT_EQ(text.entries[10002].codes, std::vector<std::uint16_t>{0x4342});  // bytes 42 43, then 00 00
    const GxtSharedTexts shared = sharedTextsOf(text);
    EXPECT_EQ(shared.firstEntry.size(), 4u);
    EXPECT_EQ(shared.uses[0], 10000);
    EXPECT_EQ(gxtCodeCounts(text)['a'], 10000L * 29999 + 9 + 29999);
}

// Keys pointing one code further each into one long text: a file of some
// 200 KiB whose distinct texts add up to 240 million codes is refused at
// once as crafted; a few keys into another's tail are a file like any other.
TEST(GxtReader, TextsOverlappingFarBeyondWhatTheFileHoldsAreRefused) {
    std::vector<std::uint16_t> data(60000, 'a');
    data.push_back(0);
    std::vector<GxtKeyAt> keys;
    for (int i = 0; i < 8000; ++i) keys.push_back({"K" + std::to_string(i), static_cast<std::uint32_t>(2 * i)});
    const std::string crafted = makeGxtAt(keys, data);
    ASSERT_LT(crafted.size(), kGameReadsGxtBytes);
    GxtText text;
    std::string why;
    EXPECT_FALSE(readBytes(crafted, text, why));
    EXPECT_EQ(why, "its entries' texts overlap one another and add up to more than 524288 codes, four times what a "
                   "file the game reads can hold: a crafted file");
    keys.resize(8);
    EXPECT_TRUE(readBytes(makeGxtAt(keys, data), text, why)) << why;
    EXPECT_EQ(text.entries.size(), 8u);
}

// Past the 256 KiB the game reads, entries are counted and only their final
// 0 looked for: 200,000 keys on one text of 300,000 codes.
TEST(GxtReader, EntriesPastWhatTheGameReadsAreCountedNotDecoded) {
    std::vector<std::uint16_t> data(300000, 'b');
    data.back() = 0;
    std::vector<GxtKeyAt> keys(200000, GxtKeyAt{"K", 0});
    GxtText text;
    std::string why;
    ASSERT_TRUE(readBytes(makeGxtAt(keys, data), text, why)) << why;
    EXPECT_TRUE(text.entries.empty());
    EXPECT_EQ(text.unseenKeys.size(), 200000u);
    // Still refused when a text past it has no final 0, naming the entry.
    data.push_back('c');
    keys.push_back({"LAST", 2 * 300000});
    EXPECT_FALSE(readBytes(makeGxtAt(keys, data), text, why));
    EXPECT_EQ(why, "entry 200001 (LAST): its text runs to the end of TDAT without its final 0");
}

// Entries sharing a text are checked once, yet each gets its findings and
// each counts its codes: the same report as for a file of copies.
TEST(GxtReader, SharedTextsAreCheckedAsTheirCopiesWouldBe) {
    const std::vector<std::uint16_t> longText = asciiCodes(std::string(400, 'w') + " and more words " + std::string(300, 'x'));
    const std::vector<std::uint16_t> shortText = asciiCodes("OK");
    std::vector<std::uint16_t> data = longText;
    data.push_back(0);
    data.insert(data.end(), shortText.begin(), shortText.end());
    data.push_back(0);
    const std::uint32_t second = static_cast<std::uint32_t>(longText.size() + 1) * 2;
    std::vector<GxtKeyAt> keys;
    std::vector<GxtSample> copies;
    for (int i = 0; i < 30; ++i) {
        const bool isLong = i % 3 != 1;
        keys.push_back({"K" + std::to_string(i), isLong ? 0 : second});
        copies.push_back({"K" + std::to_string(i), isLong ? longText : shortText});
    }
    GxtText shared;
    GxtText copied;
    std::string why;
    ASSERT_TRUE(readBytes(makeGxtAt(keys, data), shared, why)) << why;
    ASSERT_TRUE(readBytes(makeGxt(copies), copied, why)) << why;
    PropTable table{};
    for (FontProps& font : table.font) {
        for (std::uint16_t& width : font.prop) width = 12;
    }
    const std::vector<TextStyle> styles = {*builtInStyle("help"), *builtInStyle("subtitle")};
    const std::string report = gxtCheckText(checkGxt(shared, styles, table, nullptr));
    EXPECT_NE(report.find("hangs help K0\n"), std::string::npos) << report;
    EXPECT_EQ(report, gxtCheckText(checkGxt(copied, styles, table, nullptr)));
    EXPECT_EQ(gxtCodeCounts(shared), gxtCodeCounts(copied));
}

TEST(GxtReader, CodesAreWrittenThroughTheMapOrAsHex) {
    CharMap map{};
    std::string why;
    ASSERT_TRUE(charMapByName("game", map, why));
    EXPECT_EQ(utf8OfCodes({'H', 'i', 128, 0x402, 5, '~'}, map), "Hi\xC3\x80\\x{402}\\x{5}~");
    ASSERT_TRUE(charMapByName("russian", map, why));
    EXPECT_EQ(utf8OfCodes({128, 191}, map), "\xD0\x90\xD1\x8F");
}
