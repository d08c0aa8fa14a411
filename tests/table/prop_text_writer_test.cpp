/*
 * Pins down, byte for byte, the text that writePropText makes from a PropTable, and how
 * appendFormatted adds to a file. The fixture's write exports a table into a scratch file and
 * hands back the content, from which lineOf picks single lines by number. The last two tests work
 * without the fixture and call appendFormatted directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "append_formatted.h"
#include "prop_text_writer.h"
#include "scratch.h"
#include "table_samples.h"

using testsupport::countOf;
using testsupport::readFile;

namespace {

class WriterTest : public ::testing::Test {
protected:
    // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value; after
    // a failed export the file is still read.
    std::string write(const PropTable& table, const std::string& header = "game.txt") {
        EXPECT_TRUE(writePropText(out.c_str(), header.c_str(), tableSourceOf(table)));
        return readFile(out);
    }
    testsupport::ScratchDir dir;
    // Initialised from dir, so it must stay declared after it.
    std::string out = dir.file("out.txt");
};

// Counts from 0 and needs at least index line ends in the text. On the last line find gives npos,
// and the huge length makes substr return the rest.
std::string lineOf(const std::string& text, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) start = text.find("\r\n", start) + 2;
    return text.substr(start, text.find("\r\n", start) - start);
}

}  // namespace

TEST_F(WriterTest, BeginsLikeTheFormatsExample) {
    PropTable table{};
    // Each value equals its position, so a misplaced number in a row shows at once.
    for (int k = 0; k < kPropCount; ++k) table.font[0].prop[k] = static_cast<std::uint16_t>(k);
    const std::string expected =
        "############################################\r\n"
        "# game.txt                                 #\r\n"
        "# stores the proportional values for fonts #\r\n"
        "############################################\r\n"
        "\r\n"
        "\r\n"
        "#\r\n"
        "# 1st font...  BANK\r\n"
        "#\r\n"
        "\r\n"
        "[FONT_ID]\r\n"
        "0\r\n"
        "\r\n"
        "# proportional values:\r\n"
        "[PROP]\r\n"
        " 0   1   2   3   4   5   6   7    # 0   ! \" # $ % & '\r\n"
        " 8   9  10  11  12  13  14  15    # 8 ( ) * + C - . /\r\n"
        "16  17  18  19  20  21  22  23    # 16 0 1 2 3 4 5 6 7\r\n";
    EXPECT_EQ(write(table).substr(0, expected.size()), expected);
}

TEST_F(WriterTest, MatchesTheReviewedFileForAVariedTable) {
    EXPECT_EQ(write(testsamples::variedTable(), "varied.txt"), readFile(testsamples::goldenPath("varied_table.txt")));
}

TEST_F(WriterTest, ZeroTableHasNarrowFieldsAndEndsWithoutLineEnd) {
    const std::string text = write(PropTable{});
    EXPECT_EQ(lineOf(text, 15), " 0   0   0   0   0   0   0   0    # 0   ! \" # $ % & '");
    EXPECT_EQ(countOf(text, "[UNPROP]\r\n0\r\n"), 3u);
    EXPECT_EQ(countOf(text, "\r\n"), 123u);
    // The same count as for "\r\n" proves that no line feed stands without its carriage return.
    EXPECT_EQ(countOf(text, "\n"), 123u);
    EXPECT_EQ(text.substr(text.size() - 9), "\r\n# -eof-");
}

TEST_F(WriterTest, WideValuesWidenTheirFields) {
    PropTable table{};
    table.font[1].prop[0] = 100;
    table.font[1].prop[1] = 65535;
    table.font[1].unprop = 65535;
    const std::string text = write(table);
    // Fields are at least two wide with two spaces between them: 100 and 65535 push the row out,
    // while the zeros after them keep their padding.
    EXPECT_NE(text.find("[PROP]\r\n100  65535   0   0"), std::string::npos);
    EXPECT_NE(text.find("[UNPROP]\r\n65535\r\n"), std::string::npos);
}

TEST_F(WriterTest, LegendRowsOfTheHighPositions) {
    const std::string text = write(PropTable{});
    // Rows of font 0 start at line 15; row r holds positions 8r to 8r+7.
    EXPECT_EQ(lineOf(text, 15 + 17).substr(33), " # 136 \xF6 \xF9 \xFA \xFB \xFC N n ?");
    // Only position 144 has a sign; the other seven each leave a space and a blank, 14 in all.
    EXPECT_EQ(lineOf(text, 15 + 18).substr(33), " # 144 !" + std::string(14, ' '));
    for (int row = 19; row < 24; ++row) {
        EXPECT_EQ(lineOf(text, 15 + row).substr(33), " # " + std::to_string(8 * row) + std::string(16, ' '));
    }
}

TEST_F(WriterTest, HeaderBoxFitsFortyColumnsAndGrowsForLongerNames) {
    const std::string forty(40, 'n');
    EXPECT_EQ(lineOf(write(PropTable{}, forty), 1), "# " + forty + " #");
    const std::string sixtyFour(64, 'n');
    // The frame adds "# " and " #", so 64 + 4 = 68.
    EXPECT_EQ(lineOf(write(PropTable{}, sixtyFour), 1).size(), 68u);
}

TEST_F(WriterTest, SecondExportReplacesTheFirst) {
    const std::string once = write(testsamples::variedTable());
    // Both calls write the same path, so an export that only appended would come back doubled.
    EXPECT_EQ(write(testsamples::variedTable()), once);
}

TEST(AppendFormatted, CutsAFragmentAt511Characters) {
    testsupport::ScratchDir dir;
    const std::string path = dir.file("cut.txt");
    const std::string long600(600, 'x');
    // Cutting is not an error: 89 of the 600 characters are dropped and the call still returns
    // true.
    EXPECT_TRUE(appendFormatted(path.c_str(), "%s", long600.c_str()));
    EXPECT_TRUE(appendFormatted(path.c_str(), "%d", 7));
    EXPECT_EQ(readFile(path), std::string(511, 'x') + "7");
}

TEST(AppendFormatted, ReportsAFileThatCannotBeOpened) {
    testsupport::ScratchDir dir;
    const std::string path = dir.file("no-such-folder/out.txt");
    EXPECT_FALSE(appendFormatted(path.c_str(), "x"));
    EXPECT_FALSE(writePropText(path.c_str(), "out.txt", tableSourceOf(PropTable{})));
}
