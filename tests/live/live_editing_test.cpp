// Live editing over a memory image: what is written, applied and logged at
// load, and how the watcher's looks turn a change of the file into a write.
#include <gtest/gtest.h>

#include <string>

#include "game_memory.h"
#include "host_memory.h"
#include "host_memory_image.h"
#include "live_editing.h"
#include "live_log.h"
#include "scratch.h"
#include "table_samples.h"

using namespace testsupport;
using testsamples::tableText;
namespace fs = std::filesystem;

namespace {

PropTable tableInImage(std::uintptr_t address) {
    unsigned char bytes[kPropTableBytes];
    hostCopyBytes(address, bytes, sizeof bytes);
    PropTable table{};
    tableFromBytes(table, bytes);
    return table;
}

bool sameTable(const PropTable& a, const PropTable& b) {
    return testsamples::blockBytes(a) == testsamples::blockBytes(b);
}

class LiveEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = fs::current_path();
        fs::current_path(dir.path());
        resetGameMemory();
        pokeBuildSignature(kBuildGta3_1_0);
        pokeTable(kAddress, game);
    }
    void TearDown() override { fs::current_path(previous); }

    bool start() { return startLiveEditing(detectGameBuild(), tableAddressForBuild(detectGameBuild())); }
    std::string log() const { return readFile(dir.file("Glyphlive.log")); }
    bool logHas(const std::string& text) const { return log().find(text) != std::string::npos; }

    static constexpr std::uintptr_t kAddress = 0x5FD120;
    ScratchDir dir;
    fs::path previous;
    PropTable game = testsamples::variedTable();
};

}  // namespace

TEST_F(LiveEditingTest, AMissingLiveFileGetsTheGamesTable) {
    ASSERT_TRUE(start());
    EXPECT_EQ(readFile(dir.file("fontsLIVE.dat")), tableText(game, "fontsLIVE.dat"));
    EXPECT_EQ(memoryImageWrites(), 0u);
    EXPECT_EQ(log().rfind("Glyphlive 1.2 loaded: build GTA_3_1_0, table at 0x5FD120.\r\n", 0), 0u) << log();
    EXPECT_TRUE(logHas("fontsLIVE.dat written with the game's table"));
    // Its own file is no change to apply.
    checkLiveFile();
    checkLiveFile();
    EXPECT_EQ(memoryImageWrites(), 0u);
}

TEST_F(LiveEditingTest, AnExistingLiveFileIsAppliedOverTheGamesTableAtLoad) {
    writeFile(dir.file("fontsLIVE.dat"), "[FONT_ID]\n1\n[UNPROP]\n77\n");
    ASSERT_TRUE(start());
    PropTable expected = game;
    expected.font[1].unprop = 77;
    EXPECT_TRUE(sameTable(tableInImage(kAddress), expected));
    EXPECT_TRUE(logHas("fontsLIVE.dat applied: 1 values changed.\r\n")) << log();
}

TEST_F(LiveEditingTest, AChangeIsAppliedOnceItHasStayedForOneMoreLook) {
    ASSERT_TRUE(start());
    PropTable wider = game;
    wider.font[0].prop[33] = 40;
    wider.font[2].prop[0] = 41;
    writeFile(dir.file("fontsLIVE.dat"), tableText(wider, "fontsLIVE.dat") + "\r\n# saved again\r\n");
    checkLiveFile();  // changed since the last look: wait for one more
    EXPECT_EQ(memoryImageWrites(), 0u);
    checkLiveFile();
    EXPECT_EQ(memoryImageWrites(), 1u);
    EXPECT_TRUE(sameTable(tableInImage(kAddress), wider));
    EXPECT_TRUE(logHas("fontsLIVE.dat applied: 2 values changed.\r\n")) << log();
    checkLiveFile();
    EXPECT_EQ(memoryImageWrites(), 1u);

    // A text without any value line changes nothing.
    writeFile(dir.file("fontsLIVE.dat"), "# nothing but a comment\r\n");
    checkLiveFile();
    checkLiveFile();
    EXPECT_EQ(memoryImageWrites(), 1u);
    EXPECT_TRUE(logHas("fontsLIVE.dat holds no [PROP] or [UNPROP] values; the game's table stays as it is."));

    // While the file is missing the table stays; a file that comes back is applied.
    fs::remove(dir.file("fontsLIVE.dat"));
    checkLiveFile();
    checkLiveFile();
    EXPECT_TRUE(sameTable(tableInImage(kAddress), wider));
    writeFile(dir.file("fontsLIVE.dat"), tableText(game, "fontsLIVE.dat"));
    checkLiveFile();
    checkLiveFile();
    EXPECT_TRUE(sameTable(tableInImage(kAddress), game));
}

TEST_F(LiveEditingTest, NothingIsDoneWithoutAKnownBuildOrAReadableTable) {
    resetGameMemory();
    EXPECT_FALSE(start());
    EXPECT_FALSE(fs::exists(dir.file("fontsLIVE.dat")));
    EXPECT_TRUE(logHas("no known build of the game in this process; nothing is done.")) << log();

    // The signature and its confirming byte are there, the table's memory is not.
    clearMemoryImage();
    addMemoryRegion(0x470000, 0x5D0000 - 0x470000);
    gameBuildCache = kBuildUndetermined;
    pokeBuildSignature(kBuildGta3_1_0);
    EXPECT_FALSE(start());
    EXPECT_FALSE(fs::exists(dir.file("fontsLIVE.dat")));
    EXPECT_TRUE(logHas("build GTA_3_1_0, but its table at 0x5FD120 cannot be read; nothing is done.")) << log();
}

TEST_F(LiveEditingTest, ATableThatCannotBeWrittenIsLoggedAndKept) {
    writeFile(dir.file("fontsLIVE.dat"), "[UNPROP]\n3\n");
    refuseMemoryImageWrites(true);
    ASSERT_TRUE(start());
    EXPECT_TRUE(sameTable(tableInImage(kAddress), game));
    EXPECT_TRUE(logHas("fontsLIVE.dat: the table at 0x5FD120 cannot be written")) << log();
}

TEST_F(LiveEditingTest, TheLogStaysUnder64KiBAndStartsAfreshAtEachLoad) {
    ASSERT_TRUE(start());
    for (int i = 0; i < 2000; ++i) logLive("event %d: %s", i, std::string(100, 'x').c_str());
    const std::string full = log();
    EXPECT_LT(full.size(), 64u * 1024u);
    EXPECT_EQ(full.substr(full.size() - 47), "The log is full: later events are not logged.\r\n");
    ASSERT_TRUE(start());
    EXPECT_LT(log().size(), 400u);
}
