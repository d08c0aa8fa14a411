// The console editor on hostile input files: huge lines, NUL bytes, binary
// garbage. It never crashes, and never touches a byte of the executable
// outside the block.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editor_run.h"
#include "table_samples.h"

using namespace testsupport;

namespace {

// SetUp spells this offset again as text in the list line, so the two must change together.
constexpr std::uint32_t kOffset = 0x800;
constexpr std::uint32_t kGameSize = 0x2000;

// The standard fixes the sequence that mt19937 gives for a seed, so a failing seed can be replayed
// with the same bytes on any machine.
std::string garbage(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

class EditorFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir.file("IntrvlAddr.dat"), "fonts game.exe 0x800\n");
        writeFile(dir.file("game.exe"), gameBytes);
    }

    // Everything of the executable but the block is as it was.
    void expectOnlyTheBlockTouched() const {
        // The size is asserted before the contents because substr throws std::out_of_range when it
        // starts past the end of a shortened file. A failed ASSERT leaves only this helper, and
        // the calling test goes on.
        const std::string now = readFile(dir.file("game.exe"));
        ASSERT_EQ(now.size(), gameBytes.size());
        EXPECT_EQ(now.substr(0, kOffset), gameBytes.substr(0, kOffset));
        EXPECT_EQ(now.substr(kOffset + kPropTableBytes), gameBytes.substr(kOffset + kPropTableBytes));
    }

    ScratchDir dir;
    std::string gameBytes = makeGameBytes(kGameSize, kOffset, testsamples::variedTable());
};

}  // namespace

TEST_F(EditorFaultsTest, ATextOfMultiMegabyteLinesImportsWhatItsKeywordsSay) {
    std::string text = "# " + std::string(3 << 20, 'j') + "\n";          // a comment line of 3 MB
    text += "[UNPROP]\n" + std::string(4 << 20, ' ') + "\n7\n";         // 4 MB of blanks is 2049 pieces
    text += std::string(2 << 20, 'x') + "\n[FONT_ID]\n2\n[UNPROP]\n9\n";  // junk of 2 MB
    writeFile(dir.file("game.txt"), text);
    const EditorRun run = runEditor(dir, "1\n0\n");
    // The whole output is compared: kDone straight after the prompt means that the import ended
    // without any error line.
    EXPECT_EQ(run.output, banner() + listing(0, "fonts", "game.exe") + kEnterId + kDone);
    // The 7 comes after the value line of its [UNPROP], so it is stored nowhere and font 0 keeps
    // its value. After the junk, [FONT_ID] 2 makes font 2 the one that receives the 9.
    PropTable expected = testsamples::variedTable();
    expected.font[2].unprop = 9;  // the blank piece after [UNPROP] was its value line: no number
    EXPECT_EQ(readFile(dir.file("game.exe")).substr(kOffset, kPropTableBytes), testsamples::blockBytes(expected));
    expectOnlyTheBlockTouched();
}

TEST_F(EditorFaultsTest, AMultiMegabyteListLineMakesAnEntryOfEveryPiece) {
    writeFile(dir.file("IntrvlAddr.dat"), "fonts game.exe 0x800\n" + std::string(3 << 20, 'n') + "\n");
    const EditorRun run = runEditor(dir, "2\n1\n");
    // Rounds up: 3145728 bytes are 1536 pieces of 2047 and a rest of 1536 bytes, so 1537 pieces.
    // With the proper first line the listing shows 1538 entries.
    const std::size_t pieces = ((3u << 20) + 2046) / 2047;
    EXPECT_EQ(countOf(run.output, ", Name: "), 1 + pieces);
    EXPECT_NE(run.output.find("[Error] IntrvlAddr.dat: the line of ID 1 is longer than 2047 bytes"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("game.txt")));
    EXPECT_EQ(run.exitStatus, 0);
}

TEST_F(EditorFaultsTest, NulBytesEndALineWhereTheyStand) {
    // The length is passed because a std::string built from the pointer alone would stop at the
    // first NUL. If the line were read past its NUL, 0x900 would be in play as well as 0x800.
    writeFile(dir.file("IntrvlAddr.dat"), std::string("fonts game.exe 0x800\0 0x900 ignored\n", 37));
    writeFile(dir.file("game.txt"), std::string("[UNPROP]\n5\0 and 6\n[FONT_ID]\0 no keyword\n1\n", 42));
    const EditorRun run = runEditor(dir, "1\n0\n");
    EXPECT_EQ(run.output, banner() + listing(0, "fonts", "game.exe") + kEnterId + kDone);
    PropTable expected = testsamples::variedTable();
    expected.font[0].unprop = 5;
    EXPECT_EQ(readFile(dir.file("game.exe")).substr(kOffset, kPropTableBytes), testsamples::blockBytes(expected));
}

TEST_F(EditorFaultsTest, BinaryGarbageAsTheListOrTheTextIsSurvived) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        // The [PROP] line between the two stretches makes sure that garbage is also met where
        // values are expected. Adding 100 to the seed keeps the second stretch different from the
        // first.
        writeFile(dir.file("game.txt"), garbage(256 << 10, seed) + "\n[PROP]\n" + garbage(64 << 10, seed + 100));
        const EditorRun import = runEditor(dir, "1\n0\n");
        EXPECT_EQ(import.exitStatus, 0);
        EXPECT_EQ(import.output.substr(import.output.size() - 6), kDone);
        // The executable is not restored between seeds. That does no harm, as the block may hold
        // anything and only the bytes around it are compared.
        expectOnlyTheBlockTouched();
    }
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        writeFile(dir.file("IntrvlAddr.dat"), garbage(128 << 10, seed));
        for (const char* answers : {"2\n0\n", "1\n3\n", "2\n-1\n"}) {
            const EditorRun run = runEditor(dir, answers);
            EXPECT_EQ(run.exitStatus, 0);
            // The last six bytes must be kDone, which shows that the run reached its normal end
            // whatever the list made it print before.
            EXPECT_EQ(run.output.substr(run.output.size() - 6), kDone);
        }
        EXPECT_EQ(readFile(dir.file("game.exe")).size(), gameBytes.size());
    }
}
