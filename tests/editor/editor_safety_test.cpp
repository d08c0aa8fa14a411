// The console editor never loses or half-writes a user's file: texts that
// cannot be read, texts that end early, an executable that is its own text,
// exports that are killed or run at the same time, wrong offsets, cut list
// lines, inputs that never end and lists too large for memory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor_run.h"
#include "sanitizers.h"
#include "pe_builder.h"
#include "table_samples.h"

using namespace testsupport;
using testsamples::tableText;
namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kGameSize = 0x3000;
// The list lines below spell this offset as text, and the test of the overlong line depends on its
// digits being cut after "0x1A".
constexpr std::uint32_t kOffset = 0x1A40;

class EditorSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir.file("IntrvlAddr.dat"), "fonts game.exe 0x1A40\n");
        writeFile(dir.file("game.exe"), gameBytes);
    }

    std::string file(const std::string& name) const { return readFile(dir.file(name)); }
    // Looks at the name itself and does not follow a link, so a symbolic link counts as existing
    // even when its target is missing.
    bool exists(const std::string& name) const { return fs::exists(fs::symlink_status(dir.file(name))); }
    std::string run(const std::string& answers) { return runEditor(dir, answers).output; }

    // What a run that chose entry 0 of the one-line list prints, with message between.
    std::string chosen(const std::string& message) const {
        // The message brings its own newline. An empty one stands for a transfer that went
        // through, as the editor then prints nothing between the prompt and kDone.
        return banner() + listing(0, "fonts", "game.exe") + kEnterId + message + kDone;
    }

    // The folder's files other than the ones the test made: temporary leftovers.
    std::vector<std::string> strayFiles() const {
        std::vector<std::string> stray;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            // The .answers file that some tests feed to the editor is not excepted here, so their
            // shell commands delete it before this is called.
            if (name != "IntrvlAddr.dat" && name != "game.exe" && name != "game.txt") stray.push_back(name);
        }
        return stray;
    }

    ScratchDir dir;
    // Must stay declared before gameBytes: members are initialised in the order of declaration,
    // and gameBytes is built from this table.
    PropTable table = testsamples::variedTable();
    std::string gameBytes = makeGameBytes(kGameSize, kOffset, table);
};

// Works on its own copy of the bytes, so a caller can pass gameBytes and still compare with the
// untouched original later.
std::string withBlock(std::string bytes, std::uint32_t offset, const PropTable& table) {
    return bytes.replace(offset, kPropTableBytes, testsamples::blockBytes(table));
}

// Little-endian with its byte order mark, for ASCII text only: "[P" becomes FF FE 5B 00 50 00. The
// NUL is added as a char because appending the literal "\0" would add nothing.
std::string utf16(const std::string& text) {
    std::string wide = "\xFF\xFE";
    for (char c : text) wide += std::string(1, c) + '\0';
    return wide;
}

}  // namespace

TEST_F(EditorSafetyTest, ATextThatIsNoReadableFileWritesNothing) {
    fs::create_directory(dir.file("game.txt"));
    EXPECT_EQ(run("1\n0\n"), chosen("[Error] game.txt is not exists\n"));
    EXPECT_EQ(file("game.exe"), gameBytes);
    // The name has to be free again, as create_symlink throws when it is taken.
    fs::remove(dir.file("game.txt"));

    // The second half needs /proc, which Windows does not have.
    if (editorIsWindowsProgram()) return;
    // A regular file whose reads fail part-way: the editor's own memory at address 0.
    fs::create_symlink("/proc/self/mem", dir.file("game.txt"));
    EXPECT_EQ(run("1\n0\n"), chosen("[Error] game.txt cannot be read.\n"));
    EXPECT_EQ(file("game.exe"), gameBytes);
}

TEST_F(EditorSafetyTest, WhatATextDoesNotGiveKeepsTheExecutablesValues) {
    const std::string edited = tableText(testsamples::uniformTable(7), "game.txt");
    const std::string refused = chosen("[Error] game.txt holds no [PROP] or [UNPROP] values.\n");
    struct {
        const char* what;
        std::string text;
    } withoutValues[] = {
        {"empty", ""},
        {"CR line ends only", [&] {
             std::string text = edited;
             // The text has CR LF line ends. Dropping each LF leaves the CRs alone, so a reader
             // that splits at LF sees the whole text as one line.
             text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
             return text;
         }()},
        {"UTF-16", utf16(edited)},
        {"cut before the first block", edited.substr(0, edited.find("[PROP]"))},
    };
    // Each case must leave the executable as it was, so the next one starts from the same bytes
    // without a new SetUp.
    for (const auto& c : withoutValues) {
        SCOPED_TRACE(c.what);
        writeFile(dir.file("game.txt"), c.text);
        EXPECT_EQ(run("1\n0\n"), refused);
        EXPECT_EQ(file("game.exe"), gameBytes);
    }

    // A text cut short in font 1's header: font 0 from it, the rest as the executable had it.
    writeFile(dir.file("game.txt"), edited.substr(0, edited.find("[FONT_ID]\r\n1")));
    // The empty message means that a text covering just one font is accepted. Fonts it does not
    // mention are not an error.
    EXPECT_EQ(run("1\n0\n"), chosen(""));
    PropTable expected = table;
    // The expected table starts as the executable's own and takes over font 0 alone. A reader that
    // filled the missing fonts with zeros would fail the comparison below.
    expected.font[0] = testsamples::uniformTable(7).font[0];
    EXPECT_EQ(file("game.exe"), withBlock(gameBytes, kOffset, expected));
}

TEST_F(EditorSafetyTest, AnExecutableIsNeverItsOwnText) {
    writeFile(dir.file("game.txt"), gameBytes);
    // Both entries derive the text name game.txt, which is the executable itself. The second
    // spelling, ./game.txt, differs as a string, so comparing the two names would not catch it.
    writeFile(dir.file("IntrvlAddr.dat"), "self game.txt 0x1A40\nspelled ./game.txt 0x1A40\n");
    const std::string listed = listing(0, "self", "game.txt") + listing(1, "spelled", "./game.txt");
    // Indexed by the entry's ID: the error repeats the executable as the list spells it, while the
    // text keeps its derived name.
    const char* executables[] = {"game.txt", "./game.txt"};
    for (const char* direction : {"1", "2"}) {
        for (int id : {0, 1}) {
            SCOPED_TRACE(std::string(direction) + " " + std::to_string(id));
            EXPECT_EQ(run(std::string(direction) + "\n" + std::to_string(id) + "\n"),
                      banner() + listed + kEnterId + "[Error] game.txt is the executable " + executables[id] +
                          " itself: nothing is transferred.\n" + kDone);
            EXPECT_EQ(file("game.txt"), gameBytes);
        }
    }
}

TEST_F(EditorSafetyTest, AnExportKilledMidWayLeavesTheOlderTextWhole) {
    // std::system gives a nonzero status when the shell finds no strace, and the test is then
    // skipped instead of failing.
    if (editorIsWindowsProgram() || std::system("command -v strace >/dev/null") != 0) {
        GTEST_SKIP() << "needs the Linux editor and strace to slow its writes";
    }
    writeFile(dir.file("game.txt"), "an older text");
    writeFile(dir.file(".answers"), "2\n0\n");
    // Every write waits 20 ms, so the 668 fragments take over 13 s; the kill comes after 1.5 s.
    const std::string command = "cd " + quoted(dir.path().string()) +
                                " && (strace -qq -o /dev/null -e trace=write -e inject=write:delay_enter=20000 " +
                                editorCommand() + " < .answers > /dev/null 2>&1 & tracer=$!; sleep 1.5; " +
                                "kill -9 $(pgrep -P $tracer); wait $tracer; rm .answers) >/dev/null 2>&1";
    // The shell keeps strace's process ID and uses pgrep to find its child, the editor. SIGKILL
    // cannot be caught, so the editor gets no chance to tidy up. At 20 ms a write, no more than
    // about 75 writes are done after 1.5 s. The shell removes .answers last, so that it is not
    // counted as a stray file.
    std::system(command.c_str());
    EXPECT_EQ(file("game.txt"), "an older text");
    // The kill came while the new text grew beside it.
    const std::vector<std::string> stray = strayFiles();
    // An ASSERT, because the lines below read stray[0], which does not exist in an empty vector.
    ASSERT_EQ(stray.size(), 1u);
    EXPECT_EQ(stray[0].rfind("game.txt.~", 0), 0u) << stray[0];
    const std::string partial = file(stray[0]);
    // The two bounds prove that the kill came in the middle of the writing. With an empty or a
    // complete leftover, the intact older text would say little about an interrupted export.
    EXPECT_GT(partial.size(), 0u);
    EXPECT_LT(partial.size(), tableText(table, "game.txt").size());
}

TEST_F(EditorSafetyTest, AnExportThatCannotBeWrittenInFullLeavesTheOlderTextWhole) {
    if (editorIsWindowsProgram()) GTEST_SKIP() << "a file size limit needs the Linux editor";
    writeFile(dir.file("game.txt"), "an older text");
    // Writes past 4 KiB fail (the signal is ignored, so they return an error).
    EXPECT_EQ(runEditorAfter("trap '' XFSZ; ulimit -f 4;", dir, "2\n0\n").output,
              chosen("[Error] game.txt could not be written in full.\n"));
    EXPECT_EQ(file("game.txt"), "an older text");
    // Unlike a killed editor, one whose write fails is still running, so it is expected to remove
    // its unfinished file itself.
    EXPECT_TRUE(strayFiles().empty());
}

// Twenty editors export the same table into one folder. Their texts are identical, so the result
// does not depend on which of them finishes last, and a mixed or cut text shows up as a
// difference.
TEST_F(EditorSafetyTest, ExportsAtTheSameTimeLeaveOneWholeText) {
    writeFile(dir.file("game.txt"), "an older text");
    writeFile(dir.file(".answers"), "2\n0\n");
    const std::string command = "cd " + quoted(dir.path().string()) + " && for i in $(seq 20); do " + editorCommand() +
                                " < .answers > /dev/null 2>&1 & done; wait; rm .answers";
    // The status is that of rm, the last command, and tells nothing about the editors. Their
    // success shows in the text and in the absence of leftovers.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(file("game.txt"), tableText(table, "game.txt"));
    EXPECT_TRUE(strayFiles().empty());
}

TEST_F(EditorSafetyTest, AnOffsetThatIsNotTheRecognisedBuildsTableIsRefused) {
    for (GameBuild build : {kBuildGta3_1_0, kBuildFourth}) {
        SCOPED_TRACE(build);
        const std::string game = makeGamePe(build, table);
        writeFile(dir.file("game.exe"), game);
        // Room enough for "0x", the eight digits of a 32-bit value and the closing NUL, 11 bytes
        // in all. The same string serves the list line and the expected message, so both spell the
        // offset alike.
        char right[16];
        std::snprintf(right, sizeof right, "0x%X", gamePeTableOffset(build));
        writeFile(dir.file("IntrvlAddr.dat"), std::string("wrong game.exe 0x400\nright game.exe ") + right + "\n");
        writeFile(dir.file("game.txt"), "[UNPROP]\n5\n");
        const std::string refused = banner() + listing(0, "wrong", "game.exe") + listing(1, "right", "game.exe") +
                                    kEnterId + "[Error] game.exe is the game build " +
                                    (build == kBuildFourth ? "GTA_3_fourth_build" : "GTA_3_1_0") +
                                    ", whose table lies at " + right + ", not at 0x400: nothing is transferred.\n" +
                                    kDone;
        // Import and export are refused with the same message, and the two comparisons after them
        // show that neither direction wrote its target.
        EXPECT_EQ(run("1\n0\n"), refused);
        EXPECT_EQ(run("2\n0\n"), refused);
        EXPECT_EQ(file("game.exe"), game);
        EXPECT_EQ(file("game.txt"), "[UNPROP]\n5\n");

        // With the old text gone, the file compared below can only come from the export with ID 1.
        // It uses the same executable with the right offset, so the refusals above were due to the
        // offset and not to the build.
        fs::remove(dir.file("game.txt"));
        run("2\n1\n");
        EXPECT_EQ(file("game.txt"), tableText(table, "game.txt"));
    }
}

TEST_F(EditorSafetyTest, AListLineLongerThanTheBufferMakesNoEntryWithAPartOfItsOffset) {
    // The first 2047-byte piece ends in "0x1A" of "0x1A40".
    const std::string line = "fonts game.exe" + std::string(2029, ' ') + "0x1A40\n";
    // "fonts game.exe" is 14 characters, and with 2029 blanks and "0x1A" the first piece is 2047.
    // The rest, "40", becomes an entry of its own with that name and no file name, which moves
    // "next" to ID 2.
    writeFile(dir.file("IntrvlAddr.dat"), line + "next game.exe 0x1A40\n");
    const std::string listed = listing(0, "fonts", "game.exe") + listing(1, "40", "") + listing(2, "next", "game.exe");
    // Both pieces must be refused. The first one looks complete, with 0x1A as a plausible offset
    // inside the executable, so taking it would read the wrong bytes.
    for (int id : {0, 1}) {
        EXPECT_EQ(run("2\n" + std::to_string(id) + "\n"),
                  banner() + listed + kEnterId + "[Error] IntrvlAddr.dat: the line of ID " + std::to_string(id) +
                      " is longer than 2047 bytes, so it is read in pieces.\n" + kDone);
        EXPECT_FALSE(exists("game.txt"));
    }
    // A line of exactly 2047 bytes and its newline is whole.
    writeFile(dir.file("IntrvlAddr.dat"), "fonts game.exe 0x1A40" + std::string(2026, ' ') + "\n");
    // The line is 21 characters and 2026 blanks, 2047 in all. This is the longest line that still
    // makes a usable entry, so the limit must not count the newline.
    run("2\n0\n");
    EXPECT_EQ(file("game.txt"), tableText(table, "game.txt"));
}

TEST_F(EditorSafetyTest, AnOffsetBeyond32BitsIsReportedAndPatchesNothing) {
    // Its low 32 bits, 0x100, lie inside the executable.
    const std::string game = file("game.exe");
    writeFile(dir.file("IntrvlAddr.dat"), "fonts game.exe 0x100000100\n");
    // Holds a usable value, so the import below is stopped by the offset and not by the lack of
    // something to transfer.
    writeFile(dir.file("game.txt"), "[UNPROP]\n5\n");
    const std::string refused = banner() + listing(0, "fonts", "game.exe") + kEnterId +
                                "[Error] IntrvlAddr.dat: the line of ID 0 has an offset larger than its limit of "
                                "0xFFFFFFFF.\n" +
                                kDone;
    EXPECT_EQ(run("1\n0\n"), refused);
    EXPECT_EQ(run("2\n0\n"), refused);
    EXPECT_EQ(file("game.exe"), game);
    EXPECT_EQ(file("game.txt"), "[UNPROP]\n5\n");
}

TEST_F(EditorSafetyTest, ANameLongerThanItsBufferIsReportedWithItsLimit) {
    // The listing shows the first 511 characters of the name and still the right file name, so the
    // surplus 89 are skipped and not taken for the next field.
    writeFile(dir.file("IntrvlAddr.dat"), std::string(600, 'n') + " game.exe 0x1A40\n");
    EXPECT_EQ(run("2\n0\n"), banner() + listing(0, std::string(511, 'n'), "game.exe") + kEnterId +
                                 "[Error] IntrvlAddr.dat: the line of ID 0 has a name longer than its limit of 511 "
                                 "characters.\n" +
                                 kDone);
    EXPECT_FALSE(exists("game.txt"));
}

TEST_F(EditorSafetyTest, DevicesAndPipesAreNoFiles) {
    // Windows device names open like files: NUL as the executable, NUL.txt as its text.
    writeFile(dir.file("IntrvlAddr.dat"), "device NUL 0x0\n");
    // The two runs below expect the same on both platforms: on Linux, NUL is an ordinary name that
    // the folder does not hold.
    const std::string device = banner() + listing(0, "device", "NUL") + kEnterId;
    EXPECT_EQ(run("2\n0\n"), device + "[Error] NUL is Missing / Read Only.\n" + kDone);
    EXPECT_EQ(run("1\n0\n"), device + "[Error] NUL.txt is not exists\n" + kDone);
    if (editorIsWindowsProgram()) return;

    // Inputs that never end: each run is given 20 s, far more than it needs.
    const std::string limited = "timeout 20";
    fs::create_symlink("/dev/zero", dir.file("zero.exe"));
    writeFile(dir.file("IntrvlAddr.dat"), "fonts game.exe 0x1A40\nzero zero.exe 0x0\n");
    EXPECT_EQ(runEditorAfter(limited, dir, "2\n1\n").output,
              banner() + listing(0, "fonts", "game.exe") + listing(1, "zero", "zero.exe") + kEnterId +
                  "[Error] zero.exe is Missing / Read Only.\n" + kDone);
    EXPECT_FALSE(exists("zero.txt"));

    writeFile(dir.file("IntrvlAddr.dat"), "fonts game.exe 0x1A40\n");
    fs::create_symlink("/dev/zero", dir.file("game.txt"));
    EXPECT_EQ(runEditorAfter(limited, dir, "1\n0\n").output, chosen("[Error] game.txt is not exists\n"));
    fs::remove(dir.file("game.txt"));
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. The editor
    // has to reject it without getting stuck in the open.
    ASSERT_EQ(mkfifo(dir.file("game.txt").c_str(), 0600), 0);
    EXPECT_EQ(runEditorAfter(limited, dir, "1\n0\n").output, chosen("[Error] game.txt is not exists\n"));
    EXPECT_EQ(file("game.exe"), gameBytes);

    fs::remove(dir.file("IntrvlAddr.dat"));
    // The list itself is the endless input now. It counts as a list without entries, so the prompt
    // still appears and ID 0 is not found.
    fs::create_symlink("/dev/zero", dir.file("IntrvlAddr.dat"));
    EXPECT_EQ(runEditorAfter(limited, dir, "2\n0\n").output,
              banner() + kEnterId + "[Error] IntrvlAddr.dat has no target with ID 0.\n" + kDone);
}

TEST_F(EditorSafetyTest, AListTooLargeForMemoryEndsTheRunWithAnError) {
    std::string shellPrefix;
    std::size_t lines = 1500000;  // more than the 32-bit Windows editor can hold
    if (!editorIsWindowsProgram()) {
#ifdef GLYPH_UNDER_ASAN
        // The skip returns from the test, so the huge list is not built in this configuration.
        GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
        shellPrefix = "ulimit -v 300000;";  // 300 MB; the list needs about 470 MB
        lines = 600000;
    }
    // A line takes only 18 bytes in the file, but an entry holds a name of up to 511 characters
    // and a file name of up to 255, each with its NUL. That is at least 768 bytes, so 600000
    // entries need over 460 MB from a list of about 11 MB.
    std::string list;
    for (std::size_t i = 0; i < lines; ++i) list += "f game.exe 0x1A40\n";
    writeFile(dir.file("IntrvlAddr.dat"), list);
    const EditorRun run = runEditorAfter(shellPrefix, dir, "2\n0\n");
    // Neither banner nor listing is expected: the error comes while the list is loaded, before
    // anything else is printed, and the run still ends with status 0.
    EXPECT_EQ(run.output, "[Error] IntrvlAddr.dat is too large: its targets do not fit into memory.\n" + std::string(kDone));
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_FALSE(exists("game.txt"));
}
