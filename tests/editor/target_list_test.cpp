/*
 * Checks how a single line of the target list is turned into an entry with a name, a file name and
 * a hexadecimal offset. Each line goes through the same steps as a copy in memory: it is
 * normalised, its leading blanks are skipped and the rest is parsed under a fixed ID. The tests
 * then look at the fields and at the fault recorded for lines that lack a field, overrun a buffer
 * or give an offset beyond 32 bits. No files are used and no state passes from one test to the
 * next.
 */
#include <gtest/gtest.h>

#include <string>

#include "line_buffer.h"
#include "target_list.h"

namespace {

// The line is taken by value because normalizeLine changes it in place. The pushed NUL ends the
// text within the string's own characters. The buffer is gone when the entry is returned, so the
// callers rely on the entry holding copies of its fields.
TargetEntry parse(std::string line) {
    line.push_back('\0');
    normalizeLine(line.data());
    return parseTargetLine(skipBlanks(line.data()), 3);
}

}  // namespace

TEST(TargetLine, ScansNameFileNameAndHexOffset) {
    // The offset may have blanks after its 0x and ends at the first character that is no hex
    // digit, so 0x400zz gives 0x400. Leading zeros do not count towards the 32-bit limit, which
    // applies to the value and not to the number of digits.
    const struct {
        const char* line;
        const char* name;
        const char* fileName;
        std::uint32_t offset;
    } cases[] = {
        {"fonts game.exe 0x400", "fonts", "game.exe", 0x400},
        {"fonts, game.exe, 0x10", "fonts", "game.exe", 0x10},
        {"  \tfonts\tgame.exe\t0x0400\r", "fonts", "game.exe", 0x400},
        {"fonts game.exe 0x 400", "fonts", "game.exe", 0x400},
        {"fonts game.exe 0x1aB", "fonts", "game.exe", 0x1AB},
        {"fonts game.exe 0x400 main copy", "fonts", "game.exe", 0x400},
        {"fonts game.exe 0x400zz", "fonts", "game.exe", 0x400},
        {"fonts#1 game.exe 0x400", "fonts#1", "game.exe", 0x400},
        {"fonts game.exe 0x0000000000400", "fonts", "game.exe", 0x400},
        {"fonts game.exe 0xFFFFFFFF", "fonts", "game.exe", 0xFFFFFFFF},
        {"fonts C:\\Games\\gta3.exe 0x5F", "fonts", "C:\\Games\\gta3.exe", 0x5F},
        {"fonts ga\xE9me.exe 0x400", "fonts", "ga", 0},  // the high byte became a blank
    };
    for (const auto& c : cases) {
        const TargetEntry entry = parse(c.line);
        EXPECT_STREQ(entry.name, c.name) << c.line;
        EXPECT_STREQ(entry.fileName, c.fileName) << c.line;
        EXPECT_EQ(entry.offset, c.offset) << c.line;
        EXPECT_EQ(entry.id, 3);
        // No case writes 0x0, so in this table offset 0 means that none was read. That is the last
        // case, where "me.exe" stands in the offset's place.
        EXPECT_EQ(isComplete(entry), c.offset != 0) << c.line;
    }
}

TEST(TargetLine, AnEntryLackingAFieldIsIncompleteAndInheritsNothing) {
    // The prefix must be a lowercase 0x with at least one hex digit after it; a bare 400, 0X400
    // and 0xg all count as no offset.
    for (const char* line : {"fonts", "fonts game.exe", "fonts game.exe 400", "fonts game.exe 0X400",
                             "fonts game.exe 0x", "fonts game.exe 0xg"}) {
        const TargetEntry entry = parse(line);
        EXPECT_EQ(entry.fault, TargetFault::missingField) << line;
        EXPECT_EQ(entry.offset, 0u) << line;
        EXPECT_STREQ(entry.name, "fonts");
    }
    EXPECT_STREQ(parse("fonts").fileName, "");
}

TEST(TargetLine, FieldsLongerThanTheirBuffersMakeAnIncompleteEntry) {
    const TargetEntry longName = parse(std::string(512, 'n') + " game.exe 0x400");
    EXPECT_EQ(longName.fault, TargetFault::nameTooLong);
    EXPECT_EQ(std::string(longName.name), std::string(511, 'n'));
    EXPECT_STREQ(longName.fileName, "game.exe");

    // The longest fields that fit, 511 and 255 characters, leave one byte of each buffer for the
    // NUL.
    EXPECT_TRUE(parse(std::string(511, 'n') + " " + std::string(255, 'f') + " 0x400").fault == TargetFault::none);
    const TargetEntry longFile = parse("fonts " + std::string(256, 'f') + " 0x400");
    EXPECT_EQ(longFile.fault, TargetFault::fileNameTooLong);
    EXPECT_EQ(std::string(longFile.fileName), std::string(255, 'f'));
}

TEST(TargetLine, AnOffsetBeyond32BitsIsAFaultNotItsLowBits) {
    // 0x100000000 is the smallest value refused. The last line has more digits than even 64 bits
    // can hold, so a check made only after adding up the digits would see a wrapped value.
    for (const char* line : {"fonts game.exe 0x100000100", "fonts game.exe 0x123456789", "fonts game.exe 0x100000000",
                             "fonts game.exe 0xFFFFFFFFFFFFFFFFFFFF0400"}) {
        const TargetEntry entry = parse(line);
        EXPECT_EQ(entry.fault, TargetFault::offsetTooLarge) << line;
        EXPECT_EQ(entry.offset, 0u) << line;
        EXPECT_STREQ(entry.fileName, "game.exe") << line;
    }
    // A field that does not fit comes first in the line, so it is the fault named.
    EXPECT_EQ(parse("fonts " + std::string(256, 'f') + " 0x100000100").fault, TargetFault::fileNameTooLong);
}
