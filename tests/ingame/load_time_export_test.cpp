/*
 * Checks the export of a width table from fake game memory to a text file. Tests poke a table at a
 * build's address, call exportTableAt and compare the file with the text expected for that table.
 * The export takes the address as given, so finding the build is a separate step before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "game_memory.h"
#include "host_memory_image.h"
#include "load_time_export.h"
#include "scratch.h"
#include "table_samples.h"

using namespace testsupport;

namespace {

class LoadTimeExportTest : public ::testing::Test {
protected:
    void SetUp() override { resetGameMemory(); }
    ScratchDir dir;
    std::string out = dir.file("fontsEXP.dat");
};

}  // namespace

TEST_F(LoadTimeExportTest, ExportsWhatTheEditorWouldForEveryKnownBuild) {
    for (GameBuild build = 1; build <= 4; ++build) {
        for (const PropTable& table : {testsamples::uniformTable(10), testsamples::variedTable()}) {
            // Clears the cached build, or the next round's detectGameBuild would return the one
            // before.
            resetGameMemory();
            pokeBuildSignature(build);
            ASSERT_EQ(detectGameBuild(), build);
            pokeTable(tableAddressForBuild(build), table);
            ASSERT_TRUE(exportTableAt(tableAddressForBuild(build), out.c_str()));
            EXPECT_EQ(readFile(out), testsamples::tableText(table, "fontsEXP.dat")) << build;
        }
    }
}

TEST_F(LoadTimeExportTest, ReadsEveryValueFromTheGamesMemory) {
    pokeBuildSignature(3);
    pokeTable(0x609F00, testsamples::randomTable(3));
    ASSERT_TRUE(exportTableAt(0x609F00, out.c_str()));
    // 192 values and one unprop for each of the three fonts.
    EXPECT_EQ(memoryImageReads().size(), 3u * 193u);
    EXPECT_EQ(memoryImageReads().front(), 0x609F00u);
    // Values are two bytes each and lie without gaps: the last of the 579 starts at 578 × 2 =
    // 1156.
    EXPECT_EQ(memoryImageReads().back(), 0x609F00u + 1156u);
}

TEST_F(LoadTimeExportTest, ASecondExportReplacesTheFirst) {
    pokeTable(0x5FCF08, testsamples::variedTable());
    ASSERT_TRUE(exportTableAt(0x5FCF08, out.c_str()));
    pokeTable(0x5FCF08, testsamples::uniformTable(10));
    ASSERT_TRUE(exportTableAt(0x5FCF08, out.c_str()));
    EXPECT_EQ(readFile(out), testsamples::tableText(testsamples::uniformTable(10), "fontsEXP.dat"));
}

// The older file must survive a failure, so the output may be opened only once the whole table has
// been read. At kImageEnd - 1000 the first 500 of the 579 values are still readable, and the
// failure comes in the third font.
TEST_F(LoadTimeExportTest, NoKnownOrReadableTableMeansNoExportAtAll) {
    writeFile(out, "an older export");
    EXPECT_FALSE(exportTableAt(tableAddressForBuild(kBuildUnrecognised), out.c_str()));
    EXPECT_FALSE(exportTableAt(tableAddressForBuild(kBuildUndetermined), out.c_str()));
    EXPECT_FALSE(exportTableAt(kImageEnd - 1000, out.c_str()));  // the block runs out of readable memory
    EXPECT_EQ(readFile(out), "an older export");
}
