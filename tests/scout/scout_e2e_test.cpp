// Glyphscout as a player runs it, on handmade executables of each build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "editor_run.h"
#include "pe_builder.h"
#include "table_samples.h"

using namespace testsupport;

namespace {

using ScoutRun = ProgramRun;

// The arguments go into a shell command as they are, so a name with a space has to bring its own
// quotes.
ScoutRun runScout(const ScratchDir& folder, const std::string& arguments) {
    return runProgram(folder, programCommand("GLYPHSCOUT_PROGRAM", GLYPH_NATIVE_SCOUT) + " " + arguments);
}

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// Indexed by the build number, which starts at 1; the empty first entry only fills index 0.
const char* const kNames[] = {"", "GTA_3_1_0", "GTA_3_1_1", "GTA_3_Steam", "GTA_3_fourth_build"};

}  // namespace

// A round trip through both programs: the scout finds the table and lists its offset, the editor
// exports from that offset, and the text must equal the table that was put into the executable. A
// wrong offset would export other numbers.
TEST(Scout, PrintsTheLineWhoseOffsetTheEditorExports) {
    for (GameBuild build = 1; build <= 4; ++build) {
        SCOPED_TRACE(build);
        ScratchDir game;
        // Seeding with the build number gives each build its own reproducible table.
        const PropTable table = testsamples::randomTable(static_cast<std::uint32_t>(build));
        writeFile(game.file("gta3.exe"), makeGamePe(build, table));
        const ScoutRun run = runScout(game, "gta3.exe");
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.output, std::string(kNames[build]) + " gta3.exe " + hex(gamePeTableOffset(build)) + "\n");

        ASSERT_EQ(runScout(game, "--append gta3.exe").exitStatus, 0);
        // Choice 2 exports, and 0 is the ID of the only listed target.
        runEditor(game, "2\n0\n");
        EXPECT_EQ(readFile(game.file("gta3.txt")), testsamples::tableText(table, "gta3.txt"));
    }
}

TEST(Scout, AppendCreatesTheListOnceAndKeepsItReadable) {
    ScratchDir game;
    writeFile(game.file("a.exe"), makeGamePe(1, testsamples::variedTable()));
    writeFile(game.file("b.exe"), makeGamePe(3, testsamples::variedTable()));
    ASSERT_EQ(runScout(game, "--append a.exe").exitStatus, 0);
    const std::string once = readFile(game.file("IntrvlAddr.dat"));
    // rfind with position 0 matches at the start only, so this asks whether the list begins with
    // its header.
    EXPECT_EQ(once.rfind("# IntrvlAddr.dat", 0), 0u);
    const std::string line = "#\r\nGTA_3_1_0 a.exe " + hex(gamePeTableOffset(1)) + "\r\n";
    EXPECT_EQ(once.substr(once.size() - line.size()), line);

    // Appending the same finding again counts as success but leaves the file byte for byte as it
    // was.
    const ScoutRun again = runScout(game, "--append a.exe");
    EXPECT_EQ(again.exitStatus, 0);
    EXPECT_NE(again.errors.find("already listed"), std::string::npos);
    EXPECT_EQ(readFile(game.file("IntrvlAddr.dat")), once);

    // A hand-written list without a line end at its end.
    writeFile(game.file("IntrvlAddr.dat"), "mine a.exe 0x10");
    // The scout has to end the open last line before it adds its own, or both would run together.
    // a.exe is added although "mine" names it too, since that entry has another offset, and an
    // existing list gets no header. The new lines follow the order of the arguments.
    ASSERT_EQ(runScout(game, "--append b.exe a.exe").exitStatus, 0);
    EXPECT_EQ(readFile(game.file("IntrvlAddr.dat")), "mine a.exe 0x10\r\nGTA_3_Steam b.exe " +
                                                         hex(gamePeTableOffset(3)) + "\r\nGTA_3_1_0 a.exe " +
                                                         hex(gamePeTableOffset(1)) + "\r\n");
    // The editor must read the mixed list as three targets with the IDs 0 to 2; ID 1 is b.exe.
    EXPECT_EQ(runEditor(game, "2\n1\n").output,
              banner() + listing(0, "mine", "a.exe") + listing(1, "GTA_3_Steam", "b.exe") +
                  listing(2, "GTA_3_1_0", "a.exe") + kEnterId + kDone);
}

TEST(Scout, SaysWhyAFileIsNoTarget) {
    ScratchDir folder;
    writeFile(folder.file("notes.txt"), "plain text");
    writeFile(folder.file("other.exe"), makePeFile({{".text", 0x1000, 0x200, std::string(0x200, '\x90')}}));
    std::string unconfirmed = makeGamePe(3, PropTable{});
    unconfirmed[gamePeConfirmingOffset(0x5C6FD0)] = 0x54;  // the Steam confirming byte
    writeFile(folder.file("unconfirmed.exe"), unconfirmed);
    std::string noTable = makeGamePe(2, PropTable{});
    noTable.resize(gamePeTableOffset(2));  // the fonts section cut off
    writeFile(folder.file("notable.exe"), noTable);
    writeFile(folder.file("good.exe"), makeGamePe(2, PropTable{}));

    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"notes.txt", "no MZ header"},
        {"missing.exe", "not found"},
        {"other.exe", "no known build"},
        {"unconfirmed.exe", "confirming byte"},
        {"notable.exe", "runs past the end"},
    };
    for (const auto& c : cases) {
        const ScoutRun run = runScout(folder, c.file);
        EXPECT_EQ(run.exitStatus, 1) << c.file;
        EXPECT_EQ(run.output, "") << c.file;
        EXPECT_NE(run.errors.find(std::string("[Error] ") + c.file + ": "), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(c.reason), std::string::npos) << c.file << ": " << run.errors;
    }
    const ScoutRun mixed = runScout(folder, "--append notes.txt good.exe");
    EXPECT_EQ(mixed.exitStatus, 1);
    EXPECT_EQ(mixed.output, "GTA_3_1_1 good.exe " + hex(gamePeTableOffset(2)) + "\n");
    EXPECT_EQ(runScout(folder, "").exitStatus, 2);
}

TEST(Scout, TableOutsideTheInitialisedDataIsRefused) {
    ScratchDir folder;
    // The fonts section holds only its first 0x200 bytes in the file; build 1's table lies further on.
    std::string file = makePeFile({
        {".sig", 0x7A000, 0x1000, std::string(0xEB9, '\0') + std::string("\x00\xE8\x61\xDD", 4)},
        {".conf", 0x1C1000, 0x1000, std::string(0xE70, '\0') + "\x55"},
        {".fonts", 0x1FD000, 0x2000, std::string(0x100, '\0')},
    });
    writeFile(folder.file("gta3.exe"), file);
    const ScoutRun run = runScout(folder, "gta3.exe");
    EXPECT_EQ(run.exitStatus, 1);
    // The address is the base 0x400000 plus .fonts at 0x1FD000 plus 0x120. Only 0xE0 bytes of the
    // section's file data remain from there, too few for the table, so a check of its first byte
    // alone would not do.
    EXPECT_NE(run.errors.find("the table address 0x5FD120 lies outside the file's initialised data"), std::string::npos)
        << run.errors;
}

TEST(Scout, AFileNameTheListCannotHoldIsNotAppended) {
    ScratchDir folder;
    writeFile(folder.file("my game.exe"), makeGamePe(1, PropTable{}));
    // The single quotes make the shell pass one argument. Fields in the list are parted by spaces,
    // so this name could not be read back; the list must not even be created.
    const ScoutRun run = runScout(folder, "--append 'my game.exe'");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.errors.find("cannot hold this file name"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.file("IntrvlAddr.dat")));
}
