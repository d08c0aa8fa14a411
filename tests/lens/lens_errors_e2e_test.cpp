// What Glyphlens says when it cannot go on: each error names what to do next,
// a command line it cannot take is exit status 2, and nothing is written.
#include <gtest/gtest.h>

#include <string>

#include "editor_run.h"
#include "gxt_builder.h"
#include "table_samples.h"
#include "txd_builder.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

ProgramRun runLens(const ScratchDir& folder, const std::string& arguments) {
    return runProgram(folder, programCommand("GLYPHLENS_PROGRAM", GLYPH_NATIVE_LENS) + " " + arguments);
}

}  // namespace

TEST(LensErrors, EachSaysWhatToDoNext) {
    ScratchDir folder;
    writeFile(folder.file("fonts.txd"), whiteFontsTxd(-1));
    writeFile(folder.file("table.txt"), testsamples::tableText(testsamples::uniformTable(16), "table.txt"));
    writeFile(folder.file("american.gxt"), makeGxt({{"HELLO", asciiCodes("Hello")}}));
    writeFile(folder.file("wide.style"), "base help\nscale 2 tall\n");
    const struct {
        const char* arguments;
        int status;
        const char* says;
    } cases[] = {
        {"textures gone.txd", 1, "[Error] gone.txd: not found\n"},
        {"preview fonts.txd gone.txt", 1, "[Error] gone.txt: not found\n"},
        {"layout --style help --table table.txt --gxt american.gxt --key INTRO1", 1,
         "[Error] american.gxt: has no key INTRO1 (Glyphlens gxt american.gxt lists its keys)\n"},
        {"layout --style wide.style --table table.txt --text A", 1,
         "[Error] --style: wide.style: line 2: scale takes two numbers from 0 to 100 (X Y)\n"},
        {"preview fonts.txd table.txt --style subtitle --screen 7681x4320", 2,
         "[Error] --screen takes WxH, each from 1 to 8192 and 33177600 pixels in all (7680x4320)\n"},
        {"preview fonts.txd table.txt --screen 800x600", 2,
         "[Error] --screen, --gxt, --key and --ground draw on the game's screen: give --style STYLE too "
         "(Glyphlens preview --help lists the styles)\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = runLens(folder, c.arguments);
        EXPECT_EQ(run.exitStatus, c.status) << c.arguments;
        EXPECT_EQ(run.errors.substr(0, run.errors.find('\n') + 1), c.says) << c.arguments;
        EXPECT_FALSE(fs::exists(folder.file("preview.png"))) << c.arguments;
    }
}

TEST(LensErrors, AStyleFileFromNotepadReadsAsWritten) {
    ScratchDir folder;
    writeFile(folder.file("table.txt"), testsamples::tableText(testsamples::uniformTable(16), "table.txt"));
    writeFile(folder.file("plain.style"), "base help\nscale 1 1\n");
    writeFile(folder.file("notepad.style"), "\xEF\xBB\xBF" "base help\r\nscale 1 1\r\n");
    const ProgramRun plain = runLens(folder, "layout --style plain.style --table table.txt --text AB --json");
    const ProgramRun notepad = runLens(folder, "layout --style notepad.style --table table.txt --text AB --json");
    EXPECT_EQ(notepad.exitStatus, 0) << notepad.errors;
    EXPECT_EQ(notepad.output, plain.output);
}

TEST(LensErrors, EachCommandGivesItsOwnHelpWhereverHelpIsAsked) {
    ScratchDir folder;
    for (const char* asked : {"check --help", "check american.gxt --table t.txt -h", "layout -h", "preview a b --help",
                              "suggest --help", "textures x.txd -h", "gxt --help", "gxt-build t.txt -h"}) {
        const ProgramRun run = runLens(folder, asked);
        const std::string command(asked, std::string(asked).find(' '));
        EXPECT_EQ(run.exitStatus, 0) << asked;
        EXPECT_EQ(run.errors, "") << asked;
        EXPECT_EQ(run.output.rfind("usage: Glyphlens " + command + " ", 0), 0u) << asked << ": " << run.output;
        EXPECT_NE(run.output.find("Exit status: 0"), std::string::npos) << asked;
    }
}
