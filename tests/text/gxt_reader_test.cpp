// The GTA III text reader on files the tests write: keys in file order,
// 16-bit codes, and every damaged or cut file refused with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gxt_builder.h"
#include "gxt_check.h"
#include "gxt_reader.h"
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

TEST(GxtReader, CodesAreWrittenThroughTheMapOrAsHex) {
    CharMap map{};
    std::string why;
    ASSERT_TRUE(charMapByName("game", map, why));
    EXPECT_EQ(utf8OfCodes({'H', 'i', 128, 0x402, 5, '~'}, map), "Hi\xC3\x80\\x{402}\\x{5}~");
    ASSERT_TRUE(charMapByName("russian", map, why));
    EXPECT_EQ(utf8OfCodes({128, 191}, map), "\xD0\x90\xD1\x8F");
}
