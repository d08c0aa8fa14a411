// What Glyphforge says when a command line is short or asks for help: each
// error names what is missing, help is given wherever it is asked for, and
// nothing is written.
#include <gtest/gtest.h>

#include <string>

#include "editor_run.h"
#include "forge_reference.h"

using namespace testsupport;
using forgetest::runForge;
namespace fs = std::filesystem;

TEST(ForgeErrors, AShortCommandLineNamesWhatIsMissing) {
    ScratchDir folder;
    writeFile(folder.file("font.ttf"), "stands in for a font: never read");
    const struct {
        const char* arguments;
        const char* says;
    } cases[] = {
        {"font.ttf --map game", "[Error] give --out NEW.TXD, --widths NEW.TXT too (--map, --out and --widths are all "
                                "needed; Glyphforge maps lists the maps)\n"},
        {"font.ttf --out f.txd --widths f.txt", "[Error] give --map MAP too (--map, --out and --widths are all needed; "
                                                "Glyphforge maps lists the maps)\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = runForge(folder, c.arguments);
        EXPECT_EQ(run.exitStatus, 2) << c.arguments;
        EXPECT_EQ(run.errors.substr(0, run.errors.find('\n') + 1), c.says) << c.arguments;
        EXPECT_FALSE(fs::exists(folder.file("f.txd")));
    }
}

TEST(ForgeErrors, HelpIsGivenWhereverItIsAsked) {
    ScratchDir folder;
    for (const char* asked : {"--help", "-h", "x.ttf --help", "x.ttf --map game -h"}) {
        const ProgramRun run = runForge(folder, asked);
        EXPECT_EQ(run.exitStatus, 0) << asked;
        EXPECT_EQ(run.errors, "") << asked;
        EXPECT_EQ(run.output.rfind("usage: Glyphforge FONT", 0), 0u) << asked << ": " << run.output;
    }
}
