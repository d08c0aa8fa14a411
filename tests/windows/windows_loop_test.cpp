// The Windows programs under Wine, the whole way a player uses them: export a
// substitute game's fonts with Glyphwright.exe, edit, import, start the game,
// and compare the Glyphprobe export with the edited text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "editor_run.h"
#include "game_build.h"
#include "pe_image.h"
#include "table_samples.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Throws when the variable is missing, which gtest reports as a failure of the running test, so a
// wrong setup is not passed over silently.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) throw std::runtime_error(std::string(name) + " is not set");
    return value;
}

// Root of the cross-built programs, with the subfolders tools, ingame and scout that the tests
// below copy from.
fs::path windowsBuild() { return environment("GLYPH_WINDOWS_BUILD"); }

// Runs a Windows program of folder under Wine there; its exit status.
int runWindowsProgram(const ScratchDir& folder, const std::string& program, const std::string& arguments = "") {
    // The cd makes the game folder the current one, where the programs' files are looked for.
    // Input comes from /dev/null so that no program can wait for a key, and all output goes to
    // .game-output for use in failure messages.
    const std::string command = "cd '" + folder.path().string() + "' && " + environment("GLYPH_WINE_RUN") + " ./" +
                                program + " " + arguments + " < /dev/null > .game-output 2>&1";
    const int status = std::system(command.c_str());
    // -1 stands for a command that did not end by itself, so it cannot be mistaken for an exit
    // status of 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}


// Turns the address the table has in the loaded program into its position in the executable file,
// using the file's own PE headers. The list read by the editor needs the latter.
std::uint32_t tableOffsetInFile(const std::string& bytes, std::uint32_t address) {
    static PeImage image;
    const ByteSpan span{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
    std::string error;
    EXPECT_TRUE(parsePeImage(fileBytesOf(span), image, error)) << error;
    std::uint32_t offset = 0;
    EXPECT_TRUE(fileOffsetOfAddress(image, address, kPropTableBytes, offset));
    return offset;
}

// A game folder: the substitute game of a build as gta3.exe, the plugin, the list.
void layOutGame(const ScratchDir& folder, int build) {
    // copy_file throws if the target exists, so each call needs a fresh folder.
    fs::copy_file(windowsBuild() / "tools" / ("substitute_game_" + std::to_string(build) + ".exe"),
                  folder.path() / "gta3.exe");
    fs::copy_file(windowsBuild() / "ingame" / "Glyphprobe.asi", folder.path() / "Glyphprobe.asi");
    char offset[16];
    // Worked out from the copied executable, so the list fits each build. An offset of 10816 is
    // written as 0x2A40; eight hex digits with the prefix and end still fit in 16 bytes.
    std::snprintf(offset, sizeof offset, "0x%X", tableOffsetInFile(readFile(folder.path() / "gta3.exe"), static_cast<std::uint32_t>(tableAddressForBuild(build))));
    writeFile(folder.file("IntrvlAddr.dat"), std::string("# the game\r\ngta3 gta3.exe ") + offset + "\r\n");
}

// Takes the table by value and changes one number in each font, so an import that mixed up fonts
// or lost the unprop field would show. 1234 and 65535 are also wider than the usual two-character
// field.
PropTable edited(PropTable table) {
    table.font[0].prop[33] = 99;      // A
    table.font[1].prop[140] = 1234;
    table.font[2].unprop = 65535;
    return table;
}

}  // namespace

TEST(WindowsLoop, ExportEditImportAndTheInGameExportAgreeForEveryBuild) {
    for (int build = 1; build <= 4; ++build) {
        SCOPED_TRACE("build " + std::to_string(build));
        ScratchDir game;
        layOutGame(game, build);
        const std::string original = readFile(game.path() / "gta3.exe");

        // The first answer, 2, chooses the export and the second, 0, the entry in the list; 1
        // further down chooses the import.
        EXPECT_EQ(runEditor(game, "2\n0\n").output,
                  banner() + listing(0, "gta3", "gta3.exe") + kEnterId + kDone);
        EXPECT_EQ(readFile(game.path() / "gta3.txt"), testsamples::tableText(testsamples::substituteTable(build), "gta3.txt"));

        const PropTable changed = edited(testsamples::substituteTable(build));
        writeFile(game.path() / "gta3.txt", testsamples::tableText(changed, "gta3.txt"));
        runEditor(game, "1\n0\n");
        EXPECT_NE(readFile(game.path() / "gta3.exe"), original);
        // The import must overwrite the table in place: the bytes differ, but the file neither
        // grows nor shrinks.
        EXPECT_EQ(readFile(game.path() / "gta3.exe").size(), original.size());

        EXPECT_EQ(runWindowsProgram(game, "gta3.exe"), 0);
        // The same table under another header, since the box at the top names the exported file.
        EXPECT_EQ(readFile(game.path() / "fontsEXP.dat"), testsamples::tableText(changed, "fontsEXP.dat"));
    }
}

TEST(WindowsLoop, ScoutFindsTheTableOfEverySubstituteGame) {
    for (int build = 1; build <= 4; ++build) {
        SCOPED_TRACE("build " + std::to_string(build));
        ScratchDir game;
        fs::copy_file(windowsBuild() / "tools" / ("substitute_game_" + std::to_string(build) + ".exe"),
                      game.path() / "gta3.exe");
        char expected[64];
        std::snprintf(expected, sizeof expected, "gta3.exe 0x%X\n",
                      tableOffsetInFile(readFile(game.path() / "gta3.exe"), static_cast<std::uint32_t>(tableAddressForBuild(build))));
        const std::string windowsScout = environment("GLYPH_WINE_RUN") + " " + (windowsBuild() / "scout" / "Glyphscout.exe").string();
        // The native and the Windows scout must give the same answer for the same file.
        for (const std::string& scout : {programCommand("GLYPHSCOUT_NATIVE", GLYPH_NATIVE_SCOUT), windowsScout}) {
            const std::string command = "cd '" + game.path().string() + "' && " + scout + " gta3.exe > .scout 2>&1";
            EXPECT_EQ(std::system(command.c_str()), 0) << scout;
            std::string line = readFile(game.path() / ".scout");
            // Removes the carriage returns of the Windows program so that one expected text serves
            // both.
            line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
            // Drops the first word and compares the file name and offset after it. Standard error
            // is in the same file, so any extra message also breaks the equality.
            EXPECT_EQ(line.substr(line.find(' ') + 1), expected) << scout;
        }
        // No list was laid out in this folder, so the export below works only through the entry
        // that --append records.
        const std::string append = "cd '" + game.path().string() + "' && " + windowsScout + " --append gta3.exe > /dev/null";
        ASSERT_EQ(std::system(append.c_str()), 0);
        runEditor(game, "2\n0\n");
        EXPECT_EQ(readFile(game.path() / "gta3.txt"), testsamples::tableText(testsamples::substituteTable(build), "gta3.txt"));
    }
}

TEST(WindowsLoop, EachLoadReplacesTheInGameExport) {
    ScratchDir game;
    layOutGame(game, 2);
    // Left over from before, so both an export that appends and one that refuses to overwrite
    // would fail the comparison.
    writeFile(game.path() / "fontsEXP.dat", "an export of an earlier load\r\n");
    EXPECT_EQ(runWindowsProgram(game, "gta3.exe"), 0);
    EXPECT_EQ(runWindowsProgram(game, "gta3.exe"), 0);
    const std::string text = readFile(game.path() / "fontsEXP.dat");
    EXPECT_EQ(text, testsamples::tableText(testsamples::substituteTable(2), "fontsEXP.dat"));
    EXPECT_EQ(text.substr(text.size() - 7), "# -eof-");
}

TEST(WindowsLoop, OtherLoaderNotificationsWriteNothing) {
    ScratchDir game;
    layOutGame(game, 1);
    // The game removes the export after the load, then starts a thread and unloads the plugin.
    EXPECT_EQ(runWindowsProgram(game, "gta3.exe", "--notify"), 0);
    // The file can be missing only if nothing wrote it again after the game removed it.
    EXPECT_FALSE(fs::exists(game.path() / "fontsEXP.dat"));
}

TEST(WindowsLoop, AProcessWithoutTheGamesMemoryLoadsThePluginSafely) {
    ScratchDir host;
    fs::copy_file(windowsBuild() / "tools" / "plugin_host.exe", host.path() / "plugin_host.exe");
    fs::copy_file(windowsBuild() / "ingame" / "Glyphprobe.dll", host.path() / "Glyphprobe.dll");
    // Known content shows that loading the plugin here neither rewrites nor empties an existing
    // export.
    writeFile(host.path() / "fontsEXP.dat", "kept");
    EXPECT_EQ(runWindowsProgram(host, "plugin_host.exe", "Glyphprobe.dll"), 0) << readFile(host.path() / ".game-output");
    EXPECT_EQ(readFile(host.path() / "fontsEXP.dat"), "kept");
}

TEST(WindowsLoop, TheAsiIsTheDll) {
    // The game tests load the .asi and the host test the .dll; equal bytes let each result hold
    // for both.
    EXPECT_EQ(readFile(windowsBuild() / "ingame" / "Glyphprobe.asi"), readFile(windowsBuild() / "ingame" / "Glyphprobe.dll"));
}

TEST(WindowsLoop, LinuxAndWindowsEditorsWriteTheSameText) {
    ScratchDir windows;
    layOutGame(windows, 3);
    runEditor(windows, "2\n0\n");
    ScratchDir linux;
    // Both editors get the same executable and list, so a difference in the text can come only
    // from the programs.
    fs::copy_file(windows.path() / "gta3.exe", linux.path() / "gta3.exe");
    fs::copy_file(windows.path() / "IntrvlAddr.dat", linux.path() / "IntrvlAddr.dat");
    // The doubled backslashes reach the shell as \n, which its printf turns into the line ends
    // after each answer.
    const std::string command = "cd '" + linux.path().string() + "' && printf '2\\n0\\n' | " +
                                environment("GLYPHWRIGHT_NATIVE_PROGRAM") + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readFile(linux.path() / "gta3.txt"), readFile(windows.path() / "gta3.txt"));
}
