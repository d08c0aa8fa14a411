// The console editor as a user runs it: scripted answers in a scratch folder,
// then its output and the files it leaves, compared byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_run.h"
#include "table_samples.h"

using namespace testsupport;
using testsamples::tableText;

namespace {

// The block has 1158 bytes, so it runs from 6720 up to 7878 in a file of 12288 bytes. There are
// bytes on both sides of it that a patch must leave alone.
constexpr std::uint32_t kGameSize = 0x3000;
constexpr std::uint32_t kOffset = 0x1A40;

// Googletest builds a new fixture for each test, so files left by one are not seen by the next. A
// test changes the files SetUp wrote, runs the editor in dir and compares the result with table
// and gameBytes, which keep their starting values.
class EditorTest : public ::testing::Test {
protected:
    // One target, "fonts", for game.exe with the varied table at kOffset.
    void SetUp() override {
        writeFile(dir.file("IntrvlAddr.dat"), "# fonts of the game\nfonts game.exe 0x1A40\n");
        writeFile(dir.file("game.exe"), gameBytes);
    }

    std::string file(const std::string& name) const { return readFile(dir.file(name)); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }

    // An import that succeeds prints the same text, so tests of both directions compare with this.
    std::string exportOutput() const { return banner() + listing(0, "fonts", "game.exe") + kEnterId + kDone; }

    ScratchDir dir;
    // Must stay above gameBytes, whose initialiser reads it: members are initialised in the order
    // of their declaration.
    PropTable table = testsamples::variedTable();
    std::string gameBytes = makeGameBytes(kGameSize, kOffset, table);
};

// Gives the file expected after a patch. The resize never shortens: at kOffset the block ends at
// 7878, below 12288, so the length stays, while a block reaching past the end has the gap filled
// with zeros first.
std::string withBlock(std::string bytes, std::uint32_t offset, const PropTable& table) {
    bytes.resize(std::max<std::size_t>(bytes.size(), offset + kPropTableBytes));
    return bytes.replace(offset, kPropTableBytes, testsamples::blockBytes(table));
}

// Changes the first occurrence only. A missing text is reported as a failure and the input
// returned unchanged, since the fatal ASSERT macros cannot be used in a function that returns a
// value.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST_F(EditorTest, ExportWritesTheTableTextNamedAfterTheExecutable) {
    // The first answer is the direction, 2 for export and 1 for import; the second is the ID of
    // the target.
    const EditorRun run = runEditor(dir, "2\n0\n");
    EXPECT_EQ(run.output, exportOutput());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(file("game.txt"), tableText(table, "game.txt"));
    EXPECT_EQ(file("game.exe"), gameBytes);
}

// The second export must replace the text, not append to it.
TEST_F(EditorTest, ExportTwiceLeavesOneCopy) {
    runEditor(dir, "2\n0\n");
    runEditor(dir, "2\n0\n");
    EXPECT_EQ(file("game.txt"), tableText(table, "game.txt"));
}

TEST_F(EditorTest, ExportEditImportPatchesOnlyTheBlock) {
    runEditor(dir, "2\n0\n");
    std::string text = file("game.txt");
    // The edits add what a user might: a comment line, indentation and a comment behind a value.
    // The import has to read past all of them.
    text = replaced(text, "[FONT_ID]\r\n1\r\n", "[FONT_ID]\r\n1\r\n# edited by hand\r\n");
    text = replaced(text, "[UNPROP]\r\n11\r\n", "[UNPROP]\r\n  42  # wider\r\n");
    writeFile(dir.file("game.txt"), text);

    const EditorRun run = runEditor(dir, "1\n0\n");
    EXPECT_EQ(run.output, exportOutput());
    // Only UNPROP of font 1 went from 11 to 42, so the expected file differs from the original in
    // that value alone.
    PropTable edited = table;
    edited.font[1].unprop = 42;
    EXPECT_EQ(file("game.exe"), withBlock(gameBytes, kOffset, edited));
}

// Export and import together must lose nothing: a value rounded or dropped on the way would show
// as a changed byte.
TEST_F(EditorTest, ImportOfTheUnchangedExportLeavesTheExecutableIdentical) {
    runEditor(dir, "2\n0\n");
    runEditor(dir, "1\n0\n");
    EXPECT_EQ(file("game.exe"), gameBytes);
}

TEST_F(EditorTest, ImportKeepsTheExecutablesValuesWhereTheTextIsSilent) {
    // This text names one value of one font and ends its lines with \n alone, unlike the exported
    // text with \r\n.
    writeFile(dir.file("game.txt"), "[FONT_ID]\n1\n[UNPROP]\n7\n");
    runEditor(dir, "1\n0\n");
    PropTable expected = table;
    expected.font[1].unprop = 7;
    EXPECT_EQ(file("game.exe"), withBlock(gameBytes, kOffset, expected));
}

// The list is still shown and the ID still asked for; the missing text is noticed only after that.
TEST_F(EditorTest, ImportWithoutTextReportsItAndWritesNothing) {
    const EditorRun run = runEditor(dir, "1\n0\n");
    EXPECT_EQ(run.output, banner() + listing(0, "fonts", "game.exe") + kEnterId + "[Error] game.txt is not exists\n" + kDone);
    EXPECT_EQ(file("game.exe"), gameBytes);
}

TEST_F(EditorTest, AnswersThatChooseNoDirection) {
    const std::vector<std::string> answers = {
        "3\n", "x\n", "\n", "0x2\n", "0\n", "-2\n",
        "99999999999999999999\n",  // clamped, not wrapped
        "4294967298\n",            // would wrap to 2
        "-4294967295\n",           // would wrap to 1
    };
    for (const auto& answer : answers) {
        // The second line would be a valid ID, so a direction taken by mistake would lead to a
        // transfer and a longer output.
        const EditorRun run = runEditor(dir, answer + "0\n");
        EXPECT_EQ(run.output, banner() + kDone) << answer;
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_FALSE(exists("game.txt")) << answer;
    }
}

TEST_F(EditorTest, EndOfInputEndsTheRunWithoutTransfer) {
    EXPECT_EQ(runEditor(dir, "").output, banner() + kDone);
    // Input that ends at the ID question is not taken as ID 0, though an empty line there is.
    const EditorRun run = runEditor(dir, "2\n");
    EXPECT_EQ(run.output, banner() + listing(0, "fonts", "game.exe") + kEnterId + kDone);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_FALSE(exists("game.txt"));
}

TEST_F(EditorTest, AnswersAreReadAsLeadingDecimalNumbers) {
    // The second answers "x" and an empty line both read as 0, which is the ID of the only target.
    for (const std::string answers : {" 2abc\n0\n", "\t+2\nx\n", "2\n\n", "2\n  0 please\n"}) {
        // Removed so that the text found afterwards comes from this pass.
        std::filesystem::remove(dir.file("game.txt"));
        EXPECT_EQ(runEditor(dir, answers).output, exportOutput()) << answers;
        EXPECT_EQ(file("game.txt"), tableText(table, "game.txt")) << answers;
    }
    writeFile(dir.file("game.txt"), "[UNPROP]\n9\n");
    runEditor(dir, "+1\n0\n");
    PropTable expected = table;
    // Without a [FONT_ID] before it, a value goes to font 0.
    expected.font[0].unprop = 9;
    EXPECT_EQ(file("game.exe"), withBlock(gameBytes, kOffset, expected));
}

// The line has 600 characters before its end. The part left over after the first question begins
// with a q, so it reads as 0 and answers the ID question without a second line.
TEST_F(EditorTest, ALongAnswerLineFeedsItsTailToTheNextQuestion) {
    const std::string line = "2" + std::string(599, 'q') + "\n";
    EXPECT_EQ(runEditor(dir, line).output, exportOutput());
    EXPECT_EQ(file("game.txt"), tableText(table, "game.txt"));
}

TEST_F(EditorTest, IdsThatNameNoEntryAreReported) {
    for (const std::string id : {"1", "-1", "2147483647", "99999999999"}) {
        const EditorRun run = runEditor(dir, "2\n" + id + "\n");
        // The message shows the number after clamping, so the largest ID appears as 2147483647.
        const std::string shown = id == "99999999999" ? "2147483647" : id;
        EXPECT_EQ(run.output, banner() + listing(0, "fonts", "game.exe") + kEnterId +
                                  "[Error] IntrvlAddr.dat has no target with ID " + shown + ".\n" + kDone);
        EXPECT_FALSE(exists("game.txt"));
    }
}

// A missing list has no message of its own: the listing is empty, and ID 0 is refused like any
// unknown ID.
TEST_F(EditorTest, MissingListGivesAnEmptyListing) {
    std::filesystem::remove(dir.file("IntrvlAddr.dat"));
    const EditorRun run = runEditor(dir, "2\n0\n");
    EXPECT_EQ(run.output, banner() + kEnterId + "[Error] IntrvlAddr.dat has no target with ID 0.\n" + kDone);
    EXPECT_FALSE(exists("game.txt"));
}

// IDs count entries, not lines: "first" is ID 0 although three comment or blank lines stand above
// it. Commas, tabs and spaces all separate fields, a # inside a name belongs to the name, and
// words after the offset are ignored.
TEST_F(EditorTest, TargetListFormsAllMeanTheSame) {
    const std::string list =
        "# a comment\r\n"
        "\r\n"
        "   # an indented comment\r\n"
        "first,game.exe,0x1A40\r\n"
        "\tsecond\tgame.exe\t0x01a40 the main copy\r\n"
        "# between\r\n"
        "third#1  game.exe  0x 1a40\r\n"
        "fourth game.exe 0x1231A40\r\n"
        "fifth game.exe 0x000000001A40\r\n"  // leading zeros beyond eight digits
        "sixth game.exe 0x1A40";  // no line end
    writeFile(dir.file("IntrvlAddr.dat"), list);
    std::string listed;
    const char* names[] = {"first", "second", "third#1", "fourth", "fifth", "sixth"};
    for (int id = 0; id < 6; ++id) listed += listing(id, names[id], "game.exe");
    // ID 3 is left out here because its offset is well formed but lies outside the file.
    for (int id : {0, 1, 2, 4, 5}) {
        std::filesystem::remove(dir.file("game.txt"));
        const EditorRun run = runEditor(dir, "2\n" + std::to_string(id) + "\n");
        EXPECT_EQ(run.output, banner() + listed + kEnterId + kDone) << id;
        EXPECT_EQ(file("game.txt"), tableText(table, "game.txt")) << id;
    }
    // 0x1231A40 lies beyond the end of the file.
    EXPECT_EQ(runEditor(dir, "2\n3\n").output,
              banner() + listed + kEnterId + "[Error] game.exe is Missing / Read Only.\n" + kDone);
}

// A faulty line keeps its ID, so the entries below it do not move up: "fonts" is ID 1 after
// "lonely". A capital 0X and a 0x without digits both count as no offset.
TEST_F(EditorTest, IncompleteEntryIsListedButNeverTransferred) {
    writeFile(dir.file("IntrvlAddr.dat"),
              "lonely\n"
              "fonts game.exe 0x1A40\n"
              "nooffset game.exe\n"
              "capital game.exe 0X1A40\n"
              "nodigits game.exe 0xg\n"
              + std::string(300, 'n') + " game.exe 0x1A40\n"
              "long " + std::string(256, 'f') + " 0x1A40\n");
    // The file name of 256 characters is listed by its first 255.
    const std::string listed = listing(0, "lonely", "") + listing(1, "fonts", "game.exe") +
                               listing(2, "nooffset", "game.exe") + listing(3, "capital", "game.exe") +
                               listing(4, "nodigits", "game.exe") + listing(5, std::string(300, 'n'), "game.exe") +
                               listing(6, "long", std::string(255, 'f'));
    // No game.txt exists yet, and still the message is about the list: the entry is checked before
    // the text is looked for.
    for (int id : {0, 2, 3, 4}) {
        const EditorRun run = runEditor(dir, "1\n" + std::to_string(id) + "\n");
        EXPECT_EQ(run.output, banner() + listed + kEnterId + "[Error] IntrvlAddr.dat: the line of ID " +
                                  std::to_string(id) +
                                  " needs a name, a file name (up to 255 characters) and a 0x offset.\n" + kDone);
    }
    // One character over the limit gets its own message, so a shortened name is never used to open
    // a file.
    EXPECT_EQ(runEditor(dir, "1\n6\n").output,
              banner() + listed + kEnterId +
                  "[Error] IntrvlAddr.dat: the line of ID 6 has a file name longer than its limit of 255 characters.\n" +
                  kDone);
    writeFile(dir.file("game.txt"), "[UNPROP]\n1\n");
    runEditor(dir, "1\n5\n");  // a 300-character name fits its 511
    EXPECT_NE(file("game.exe"), gameBytes);
    EXPECT_EQ(runEditor(dir, "1\n1\n").exitStatus, 0);
}

// The text is named after the last part of the executable's path and written to the folder the
// editor runs in. Both entries therefore map to game.txt, and exporting the second must leave the
// data of its own table there.
TEST_F(EditorTest, ExecutablesInOtherFoldersShareTheTextName) {
    std::filesystem::create_directory(dir.path() / "data");
    PropTable other = testsamples::randomTable(7);
    writeFile(dir.path() / "data" / "game.exe", makeGameBytes(kGameSize, 0x10, other));
    writeFile(dir.file("IntrvlAddr.dat"), "fonts game.exe 0x1A40\ncopy data/game.exe 0x10\n");
    runEditor(dir, "2\n1\n");
    EXPECT_EQ(file("game.txt"), tableText(other, "game.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "game.txt"));
}

// One executable, cut to size, with one offset from the list and whether the export can succeed.
struct ExecutableCase {
    const char* what;
    std::uint32_t size;        // of game.exe; 0 for none
    const char* offset;        // as written in the list
    bool exportWorks;
};

TEST_F(EditorTest, ExportNeedsTheWholeBlockInTheFile) {
    // With 6720 + 1158 = 7878 bytes the block just fits, and with 7877 it does not. As signed
    // 32-bit numbers 0x80000000 and 0xFFFFFFFF are -2147483648 and -1, which must not turn into a
    // position in the file.
    const ExecutableCase cases[] = {
        {"block ends the file", kOffset + 1158, "0x1A40", true},
        {"one byte short", kOffset + 1157, "0x1A40", false},
        {"offset at the end", kOffset, "0x1A40", false},
        {"offset beyond the end", kOffset, "0x7FFFFFFF", false},
        {"negative file position", kGameSize, "0x80000000", false},
        {"largest offset", kGameSize, "0xFFFFFFFF", false},
        {"missing executable", 0, "0x1A40", false},
    };
    for (const auto& c : cases) {
        // Adds the name of the case to failures inside the loop.
        SCOPED_TRACE(c.what);
        writeFile(dir.file("IntrvlAddr.dat"), std::string("fonts game.exe ") + c.offset + "\n");
        // Removed first, so that the case with size 0 really has no executable.
        std::filesystem::remove(dir.file("game.exe"));
        const std::string bytes = gameBytes.substr(0, c.size);
        if (c.size > 0) writeFile(dir.file("game.exe"), bytes);
        // Stands in for an earlier export: a failed one must leave it unchanged, a successful one
        // must replace it.
        writeFile(dir.file("game.txt"), "an older text");
        const EditorRun run = runEditor(dir, "2\n0\n");
        if (c.exportWorks) {
            EXPECT_EQ(run.output, exportOutput());
            EXPECT_EQ(file("game.txt"), tableText(table, "game.txt"));
        } else {
            EXPECT_EQ(run.output, banner() + listing(0, "fonts", "game.exe") + kEnterId +
                                      "[Error] game.exe is Missing / Read Only.\n" + kDone);
            EXPECT_EQ(file("game.txt"), "an older text");
        }
        // An export only reads the executable, whether it succeeds or not.
        if (c.size > 0) {
            EXPECT_EQ(file("game.exe"), bytes);
        }
    }
}

TEST_F(EditorTest, ImportPatchesInPlaceOrReportsWhyNot) {
    writeFile(dir.file("game.txt"), "[UNPROP]\n5\n");
    const std::string failed = banner() + listing(0, "fonts", "game.exe") + kEnterId +
                               "[Error] game.exe is Missing / Read Only.\n" + kDone;

    // Offsets with the top bit set are refused for imports too, and the file keeps its bytes.
    for (const char* offset : {"0x80000000", "0xFFFFFFFF"}) {
        writeFile(dir.file("IntrvlAddr.dat"), std::string("fonts game.exe ") + offset + "\n");
        EXPECT_EQ(runEditor(dir, "1\n0\n").output, failed) << offset;
        EXPECT_EQ(file("game.exe"), gameBytes) << offset;
    }

    // A block past the end grows the file to end with it; what the file held
    // of the block stays where the text is silent.
    writeFile(dir.file("IntrvlAddr.dat"), "fonts game.exe 0x2FF0\n");
    EXPECT_EQ(runEditor(dir, "1\n0\n").output, exportOutput());
    // 0x2FF0 is 16 bytes before the end at 0x3000. Those 16 bytes are kept as the start of the
    // block, and the other 1142 are added as zeros.
    std::string grown = gameBytes + std::string(1158 - 16, '\0');
    // UNPROP of font 0 lies 384 bytes into the block as two bytes, low byte first, so 5 is stored
    // as 5, 0.
    grown[0x2FF0 + 384] = 5;
    grown[0x2FF0 + 385] = 0;
    EXPECT_EQ(file("game.exe"), grown);
    EXPECT_EQ(file("game.exe").size(), 0x2FF0u + 1158u);

    // An import patches an existing executable and must not create one.
    std::filesystem::remove(dir.file("game.exe"));
    EXPECT_EQ(runEditor(dir, "1\n0\n").output, failed);
    EXPECT_FALSE(exists("game.exe"));
}

// The scratch folder and its files belong to root; the other user may read them only.
namespace fs = std::filesystem;
constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

TEST_F(EditorTest, ReadOnlyExecutableIsReportedAndKept) {
    // Root may write despite the permission bits, so the refusal can only be seen when the editor
    // runs as another user.
    if (!canRunAsOtherUser()) GTEST_SKIP() << "needs root to run the editor as a user without rights";
    writeFile(dir.file("game.txt"), "[UNPROP]\n5\n");
    fs::permissions(dir.file("game.exe"), kReadOnly);
    const EditorRun run = runEditor(dir, "1\n0\n", true);
    EXPECT_EQ(run.output, banner() + listing(0, "fonts", "game.exe") + kEnterId +
                              "[Error] game.exe is Missing / Read Only.\n" + kDone);
    EXPECT_EQ(file("game.exe"), gameBytes);

    // A read-only executable can still be exported.
    fs::remove(dir.file("game.txt"));
    // The other user needs write access to the folder to create game.txt; the executable itself
    // stays read-only.
    fs::permissions(dir.path(), fs::perms::all);
    EXPECT_EQ(runEditor(dir, "2\n0\n", true).output, exportOutput());
    EXPECT_EQ(file("game.txt"), tableText(table, "game.txt"));
}

TEST_F(EditorTest, TextThatCannotBeWrittenOrReplacedIsReported) {
    if (!canRunAsOtherUser()) GTEST_SKIP() << "needs root to run the editor as a user without rights";
    const std::string failed = banner() + listing(0, "fonts", "game.exe") + kEnterId +
                               "[Error] game.txt could not be written in full.\n" + kDone;
    // No new file in a folder without write access.
    EXPECT_EQ(runEditor(dir, "2\n0\n", true).output, failed);
    EXPECT_FALSE(exists("game.txt"));

    // An old text there that the user may write but not replace stays as it was.
    writeFile(dir.file("game.txt"), "old\r\n");
    // Replacing a file by a rename needs write access to its folder, not to the file. Opening up
    // the file alone must therefore not help, and unchanged content shows that it was not
    // overwritten in place either.
    fs::permissions(dir.file("game.txt"), fs::perms::all);
    EXPECT_EQ(runEditor(dir, "2\n0\n", true).output, failed);
    EXPECT_EQ(file("game.txt"), "old\r\n");
}

TEST_F(EditorTest, AFullDiskIsReportedWhenTheBlockIsWritten) {
    // On Linux /dev/full reads as zeros but fails each write for lack of space, so the block can
    // be read and the error comes only when it is written back.
    if (editorIsWindowsProgram() || !std::filesystem::exists("/dev/full")) GTEST_SKIP() << "needs /dev/full";
    writeFile(dir.file("IntrvlAddr.dat"), "full /dev/full 0x0\n");
    writeFile(dir.file("full.txt"), "[UNPROP]\n5\n");
    EXPECT_EQ(runEditor(dir, "1\n0\n").output, banner() + listing(0, "full", "/dev/full") + kEnterId +
                                                  "[Error] /dev/full is Missing / Read Only.\n" + kDone);
}

TEST_F(EditorTest, OnATerminalTheRunWaitsForEnter) {
    if (editorIsWindowsProgram() || std::system("command -v script >/dev/null") != 0) {
        GTEST_SKIP() << "needs the Linux editor and script(1) for a terminal";
    }
    // The third, empty line is the Enter that the closing prompt waits for.
    writeFile(dir.file(".typed"), "2\n0\n\n");
    // script gives the editor a terminal of its own, and with -e passes on its exit status, which
    // the assertion below checks.
    const std::string command = "cd '" + dir.path().string() + "' && script -qec '" +
                                programCommand("GLYPHWRIGHT_PROGRAM", GLYPH_NATIVE_EDITOR) +
                                "' /dev/null < .typed > .screen 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string screen = readFile(dir.file(".screen"));
    // Searched for, not compared whole, because the terminal may also echo the typed answers. It
    // turns \n into \r\n as well.
    EXPECT_NE(screen.find("Done\r\nPress Enter to continue . . . "), std::string::npos) << screen;
    EXPECT_EQ(file("game.txt"), tableText(table, "game.txt"));
}
