/*
 * Tests reading property tables from text files into the global propTable, which the reader
 * changes in place. The fixture zeroes that table before each test and provides a scratch folder;
 * its read helper writes a text, sets the starting table, runs the reader and returns the result.
 * Starting from a varied table shows which values a text left alone. Console messages are captured
 * where their wording is checked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "prop_text_reader.h"
#include "prop_text_writer.h"
#include "scratch.h"
#include "table_samples.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override { propTable = PropTable{}; }

    // Reads text into a table that starts as start; returns the result.
    PropTable read(const std::string& text, const PropTable& start = PropTable{}) {
        writeFile(path, text);
        propTable = start;
        // Only a missing file is ruled out, since some texts passed here hold no value lines.
        EXPECT_NE(readPropText(path.c_str()), PropTextRead::missing);
        return propTable;
    }

    testsupport::ScratchDir dir;
    // Must stay below dir, because members are initialised in the order of their declaration.
    std::string path = dir.file("in.txt");
};

bool sameTable(const PropTable& a, const PropTable& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string rows(int count, const std::string& row) {
    std::string text;
    for (int i = 0; i < count; ++i) text += row + "\n";
    return text;
}

}  // namespace

TEST_F(ReaderTest, ReadsBackWhatTheWriterWrote) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const PropTable table = testsamples::randomTable(seed);
        ASSERT_TRUE(writePropText(path.c_str(), "in.txt", tableSourceOf(table)));
        // Cleared after writing, so that the values compared can only come from the file.
        propTable = PropTable{};
        ASSERT_EQ(readPropText(path.c_str()), PropTextRead::values);
        EXPECT_TRUE(sameTable(propTable, table)) << "seed " << seed;
    }
    const PropTable extremes = testsamples::uniformTable(65535);
    ASSERT_TRUE(writePropText(path.c_str(), "in.txt", tableSourceOf(extremes)));
    propTable = PropTable{};
    ASSERT_EQ(readPropText(path.c_str()), PropTextRead::values);
    EXPECT_TRUE(sameTable(propTable, extremes));
}

TEST_F(ReaderTest, MissingFileIsReportedAndChangesNothing) {
    propTable = testsamples::variedTable();
    testing::internal::CaptureStdout();
    const std::string missing = dir.file("none.txt");
    EXPECT_EQ(readPropText(missing.c_str()), PropTextRead::missing);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Error] " + missing + " is not exists\n");
    EXPECT_TRUE(sameTable(propTable, testsamples::variedTable()));
}

TEST_F(ReaderTest, ATextWithoutValueLinesIsReportedAndChangesNothing) {
    const PropTable varied = testsamples::variedTable();
    // A font number alone does not count as a value, nor does a keyword with the text ending right
    // after it, and keywords in small letters are not recognised.
    for (const char* text : {"", "\r\r\r", "# only a comment\n", "[FONT_ID]\n1\n", "[UNPROP]", "[PROP]\n",
                             "[prop]\n1 2 3 4 5 6 7 8\n"}) {
        writeFile(path, text);
        propTable = varied;
        testing::internal::CaptureStdout();
        EXPECT_EQ(readPropText(path.c_str()), PropTextRead::noValues) << text;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Error] " + path + " holds no [PROP] or [UNPROP] values.\n");
        EXPECT_TRUE(sameTable(propTable, varied)) << text;
    }
    // A value line that was reached counts, even without a number in it.
    for (const char* text : {"[UNPROP]\n\n", "[PROP]\nno numbers\n"}) {
        writeFile(path, text);
        EXPECT_EQ(readPropTextQuietly(path.c_str()), PropTextRead::values) << text;
    }
}

TEST_F(ReaderTest, AFolderIsNoText) {
    // On Linux fopen can open a folder for reading and only the read fails, so a folder could pass
    // for an unreadable file; the expected result is missing all the same.
    std::filesystem::create_directory(dir.file("folder.txt"));
    const std::string folder = dir.file("folder.txt");
    testing::internal::CaptureStdout();
    EXPECT_EQ(readPropText(folder.c_str()), PropTextRead::missing);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Error] " + folder + " is not exists\n");
}

#ifndef _WIN32
TEST_F(ReaderTest, AReadErrorIsNotTakenForTheEndOfTheText) {
    // A regular file whose reads fail: the process's own memory at address 0.
    std::filesystem::create_symlink("/proc/self/mem", path);
    propTable = testsamples::variedTable();
    testing::internal::CaptureStdout();
    // Taking the failed read for the end of the text would give noValues here.
    EXPECT_EQ(readPropText(path.c_str()), PropTextRead::unreadable);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Error] " + path + " cannot be read.\n");
}
#endif

TEST_F(ReaderTest, PropBeforeAnyFontIdFillsFontZero) {
    const PropTable table = read("[PROP]\n" + rows(24, "1 2 3 4 5 6 7 8"));
    EXPECT_EQ(table.font[0].prop[0], 1);
    EXPECT_EQ(table.font[0].prop[191], 8);
    EXPECT_EQ(table.font[1].prop[0], 0);
}

TEST_F(ReaderTest, FontIdKeepsItsLowEightBits) {
    // 258 is 0x102, whose low eight bits are 2.
    const PropTable table = read("[FONT_ID]\n258\n[UNPROP]\n5\n");
    EXPECT_EQ(table.font[2].unprop, 5);
    EXPECT_EQ(table.font[0].unprop, 0);
}

TEST_F(ReaderTest, ValuesOfAFontBeyondTheTableAreDropped) {
    const PropTable varied = testsamples::variedTable();
    // Font 3 is one past the last, and -1 becomes 255 in eight bits. The rows after font 3 are
    // still consumed as rows, and the later choice of font 1 takes effect.
    const std::string text = "[FONT_ID]\n3\n[UNPROP]\n5\n[PROP]\n" + rows(24, "9 9 9 9 9 9 9 9") +
                             "[FONT_ID]\n-1\n[UNPROP]\n6\n[FONT_ID]\n1\n[UNPROP]\n7\n";
    PropTable expected = varied;
    expected.font[1].unprop = 7;
    EXPECT_TRUE(sameTable(read(text, varied), expected));
}

TEST_F(ReaderTest, SeparatorsIndentationAndValueLines) {
    struct Case {
        const char* what;
        std::string text;
        int font;
        int position;  // -1 for unprop
        std::uint16_t value;
    };
    // Values are kept modulo 65536: -1 becomes 65535, 65536 becomes 0, and 4294967297, which is
    // 65536 * 65536 + 1, becomes 1. Rows of a single 0 fill the block up to its 24 lines. The byte
    // 0x1A acts as a blank and does not end the text, so the last case gets as far as font 2.
    const Case cases[] = {
        {"commas between numbers", "[PROP]\n1,2,3,4,5,6,7,8\n" + rows(23, "0"), 0, 7, 8},
        {"tabs and no spacing", "\t[PROP]\n1\t2\t3\t4\t5\t6\t7\t8\n" + rows(23, "0"), 0, 5, 6},
        {"indented keyword", "   [FONT_ID]\n  1\n\t [UNPROP]\n 3\n", 1, -1, 3},
        {"comment after value", "[UNPROP]\n   7  # seven\n", 0, -1, 7},
        {"value on the keyword line is not used", "[UNPROP] 9\n4\n", 0, -1, 4},
        {"words after a keyword", "[PROP] of font 0\n" + rows(24, "3 3 3 3 3 3 3 3"), 0, 191, 3},
        {"minus one wraps", "[PROP]\n-1 0 0 0 0 0 0 0\n" + rows(23, "0"), 0, 0, 65535},
        {"65536 wraps", "[PROP]\n65536 0 0 0 0 0 0 0\n" + rows(23, "0"), 0, 0, 0},
        {"many digits", "[UNPROP]\n4294967297\n", 0, -1, 1},
        {"CR LF and 0x1A", "[UNPROP]\r\n\x1A" "12\r\n\x1A\r\n[FONT_ID]\r\n2\r\n[UNPROP]\r\n13\r\n", 2, -1, 13},
    };
    for (const auto& c : cases) {
        const PropTable table = read(c.text);
        const std::uint16_t got = c.position < 0 ? table.font[c.font].unprop : table.font[c.font].prop[c.position];
        EXPECT_EQ(got, c.value) << c.what;
    }
}

TEST_F(ReaderTest, LineThatIsNoKeywordIsIgnored) {
    const PropTable varied = testsamples::variedTable();
    // The number lines after unknown keywords are ignored as well, since numbers have a meaning
    // only after a known keyword.
    const std::string text = "[prop]\n1 1 1 1 1 1 1 1\n[unprop]\n5\n" + std::string(40, 'w') + "\n[FONT]\n1\n";
    EXPECT_TRUE(sameTable(read(text, varied), varied));
}

TEST_F(ReaderTest, CommentAmongTheRowsIsConsumedAsARow) {
    // Row r holds r + 1 first; a comment after row 0 pushes the rest one row on.
    std::string text = "[PROP]\n1 1 1 1 1 1 1 1\n# a comment\n";
    // The comment takes row 1, so the line made for r goes to row r + 1: the one starting with 2
    // lands at position 16, and the one starting with 23 at 8 * 23 = 184.
    for (int r = 1; r < 24; ++r) text += std::to_string(r + 1) + " 0 0 0 0 0 0 0\n";
    text += "[UNPROP]\n5\n";
    const PropTable varied = testsamples::variedTable();
    const PropTable table = read(text, varied);
    EXPECT_EQ(table.font[0].prop[0], 1);
    EXPECT_EQ(table.font[0].prop[8], varied.font[0].prop[8]);  // the comment's row stores nothing
    EXPECT_EQ(table.font[0].prop[16], 2);
    EXPECT_EQ(table.font[0].prop[184], 23);  // row 23's own line, "24 ...", is left over and ignored
    EXPECT_EQ(table.font[0].unprop, 5);
}

TEST_F(ReaderTest, ShortRowsStoreOnlyTheNumbersTheyHave) {
    const PropTable varied = testsamples::variedTable();
    // Empty lines count as rows, so 23 of them complete the block. "none" and "x" hold no number,
    // which leaves unprop and the chosen font as they were, and the 8 goes to font 0.
    const PropTable table = read("[PROP]\n5 6\n" + rows(23, "") + "[UNPROP]\nnone\n[FONT_ID]\nx\n[UNPROP]\n8\n", varied);
    PropTable expected = varied;
    expected.font[0].prop[0] = 5;
    expected.font[0].prop[1] = 6;
    expected.font[0].unprop = 8;
    EXPECT_TRUE(sameTable(table, expected));
}

TEST_F(ReaderTest, EndOfFileInsideABlockKeepsWhatWasStored) {
    // The last line has no newline and 22 rows are still to come, yet its 9 is stored at position
    // 8, the start of row 1.
    const PropTable table = read("[UNPROP]\n4\n[PROP]\n1 2 3 4 5 6 7 8\n9");
    EXPECT_EQ(table.font[0].unprop, 4);
    EXPECT_EQ(table.font[0].prop[7], 8);
    EXPECT_EQ(table.font[0].prop[8], 9);
    EXPECT_EQ(read("[FONT_ID]").font[0].unprop, 0);
}

TEST_F(ReaderTest, LongLineArrivesInPiecesThatCountAsRows) {
    // 2047 bytes of blanks make one piece; the rest of the line is the next row.
    std::string text = "[PROP]\n" + std::string(2047, ' ') + "7 7 7 7 7 7 7 7\n" + rows(22, "1 1 1 1 1 1 1 1");
    text += "[UNPROP]\n3\n";
    const PropTable table = read(text);
    EXPECT_EQ(table.font[0].prop[0], 0);
    EXPECT_EQ(table.font[0].prop[8], 7);
    EXPECT_EQ(table.font[0].prop[191], 1);
    EXPECT_EQ(table.font[0].unprop, 3);
}

TEST_F(ReaderTest, ListingOnlyFontOneLeavesTheOthersAlone) {
    std::string text = "[FONT_ID]\n1\n[PROP]\n" + rows(24, "4 4 4 4 4 4 4 4") + "[UNPROP]\n4\n";
    const PropTable table = read(text);
    // Fonts 0 and 2 are expected to keep the zeros that read starts from.
    EXPECT_TRUE(sameTable(table, [] {
        PropTable t{};
        for (auto& p : t.font[1].prop) p = 4;
        t.font[1].unprop = 4;
        return t;
    }()));
}
