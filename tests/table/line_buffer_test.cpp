/*
 * Tests how raw text lines are read and cleaned, and how decimal numbers are scanned from them.
 * clean runs the cleaning steps on a string alone, while cleanLinesOf passes a whole file through
 * readCleanLine and copies each line before reading the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "decimal_scan.h"
#include "line_buffer.h"
#include "scratch.h"

namespace {

struct CleaningCase {
    std::string raw;
    std::string cleaned;  // what skipBlanks returns after normalizeLine
};

std::string clean(std::string raw) {
    raw.push_back('\0');
    normalizeLine(raw.data());
    return skipBlanks(raw.data());
}

// Reads every line of a file as a reader does.
std::vector<std::string> cleanLinesOf(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::vector<std::string> lines;
    for (const char* line = readCleanLine(file); line != nullptr; line = readCleanLine(file)) lines.emplace_back(line);
    std::fclose(file);
    return lines;
}

}  // namespace

TEST(LineCleaning, TurnsControlBytesCommasAndHighBytesIntoBlanks) {
    // A newline ends the line, while a carriage return becomes a blank, hence the blank after
    // "[PROP]" in one result. Some literals are split after an escape such as \xE9, since a
    // following b would be taken as another hexadecimal digit.
    const std::vector<CleaningCase> cases = {
        {"\n", ""},
        {"   \t\r\n", ""},
        {"  \t ", ""},
        {"  [PROP]\n", "[PROP]"},
        {"\t[PROP]\r\n", "[PROP] "},
        {"1,2,3\r\n", "1 2 3 "},
        {"a\xE9" "b\n", "a b"},
        {"\x7F" "x\n", "\x7F" "x"},
        {"# comment\n", "# comment"},
        {"\xE9\xFF" "5", "5"},
        {"a\x1A" "b", "a b"},
        {"ab\ncd", "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(clean(c.raw), c.cleaned) << "raw: " << c.raw;
}

TEST(LineCleaning, ANulByteEndsTheLineUpToItsNewline) {
    testsupport::ScratchDir dir;
    // The explicit length keeps the bytes after the NUL in the file. They are dropped up to the
    // newline, and "next" still arrives as a line of its own.
    testsupport::writeFile(dir.file("with-nul-byte.txt"), std::string("1\t2\0\x01,3\nnext\n", 13));
    EXPECT_EQ(cleanLinesOf(dir.file("with-nul-byte.txt")), (std::vector<std::string>{"1 2", "next"}));
}

TEST(LineReading, SplitsLongLinesIntoPiecesOf2047Bytes) {
    testsupport::ScratchDir dir;
    // The first piece is full before the newline is reached, so the ten b's and the newline make
    // the second.
    const std::string longLine = std::string(2047, 'a') + std::string(10, 'b') + "\n";
    testsupport::writeFile(dir.file("long.txt"), longLine + "last");
    EXPECT_EQ(cleanLinesOf(dir.file("long.txt")),
              (std::vector<std::string>{std::string(2047, 'a'), std::string(10, 'b'), "last"}));
}

TEST(LineReading, EndOfInputLeavesTheBufferAsItWas) {
    testsupport::ScratchDir dir;
    testsupport::writeFile(dir.file("one.txt"), "only");
    std::FILE* file = std::fopen(dir.file("one.txt").c_str(), "rb");
    ASSERT_TRUE(readLine(file));
    EXPECT_FALSE(readLine(file));
    EXPECT_STREQ(lineBuffer, "only");
    std::fclose(file);
}

TEST(DecimalScan, KeepsTheLowBitsOfAnyNumberAsWritten) {
    // 4294967297 is 2^32 + 1, so its low 32 bits are 1. A sign counts only with a digit right
    // after it.
    const struct {
        const char* text;
        bool found;
        std::uint32_t lowBits;
        const char* rest;
    } cases[] = {
        {"7", true, 7, ""},
        {"   42abc", true, 42, "abc"},
        {"+5 6", true, 5, " 6"},
        {"-1", true, 0xFFFFFFFFu, ""},
        {"65536", true, 65536, ""},
        {"4294967297", true, 1, ""},
        {"", false, 0, ""},
        {"x1", false, 0, "x1"},
        {"- 1", false, 0, "- 1"},
        {"+", false, 0, "+"},
        {"# 0", false, 0, "# 0"},
    };
    for (const auto& c : cases) {
        const char* text = c.text;
        // An arbitrary start value shows whether a failed scan left the value alone.
        std::uint32_t value = 12345;
        const bool found = scanDecimalLowBits(text, value);
        EXPECT_EQ(found, c.found) << c.text;
        if (!found) {
            EXPECT_EQ(value, 12345u) << c.text;
            EXPECT_STREQ(text, c.text);
            continue;
        }
        EXPECT_STREQ(text, c.rest) << c.text;
        EXPECT_EQ(value, c.lowBits) << c.text;
    }
}

TEST(DecimalScan, AHugeNumberWrapsModulo2To32) {
    // 10^20 mod 2^32
    const char* text = "100000000000000000000";
    std::uint32_t value = 0;
    ASSERT_TRUE(scanDecimalLowBits(text, value));
    // In hexadecimal 10^20 is 0x56BC75E2D63100000, and its last eight digits, 63100000, are this
    // number.
    EXPECT_EQ(value, static_cast<std::uint32_t>(1661992960u));
}
