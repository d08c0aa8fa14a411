// The native Glyphprobe loaded into a process that lays out a game build's
// memory: it writes fontsEXP.dat by the time the load returns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "prop_table.h"
#include "scratch.h"
#include "table_samples.h"

using namespace testsupport;

namespace {

int loadInto(const ScratchDir& folder, int build) {
    const std::string command = "cd '" + folder.path().string() + "' && " + GLYPH_SUBSTITUTE_GAME + " " +
                                std::to_string(build) + " " + GLYPH_NATIVE_PROBE;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(NativeProbe, ExportsTheTableOfEveryBuildAtLoad) {
    for (int build = 1; build <= 4; ++build) {
        ScratchDir folder;
        writeFile(folder.file("fontsEXP.dat"), "an export of an earlier load");
        ASSERT_EQ(loadInto(folder, build), 0) << build;
        EXPECT_EQ(readFile(folder.file("fontsEXP.dat")), testsamples::tableText(testsamples::substituteTable(build), "fontsEXP.dat"))
            << build;
    }
}

TEST(NativeProbe, LoadsIntoAProcessWithoutTheGamesMemoryAndExportsNothing) {
    ScratchDir folder;
    EXPECT_EQ(loadInto(folder, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.file("fontsEXP.dat")));
}
