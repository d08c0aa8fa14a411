// Live editing over a memory image: what is written, applied and logged at
// load, how each look decides by the file's content, and how the watch loop
// waits between looks.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "file_hold.h"
#include "game_memory.h"
#include "host_memory.h"
#include "host_memory_image.h"
#include "live_editing.h"
#include "live_log.h"
#include "live_watch.h"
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

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

bool sameTable(const PropTable& a, const PropTable& b) {
    return testsamples::blockBytes(a) == testsamples::blockBytes(b);
}

// A change source that plays a script: each wait records the time it was
// given, runs the step's action (a save, say) and returns the step's wake;
// past the script's end it ends the watch.
struct ScriptedSource {
    struct Step {
        Wake wake;
        std::function<void()> action;
    };
    std::vector<Step> steps;
    std::vector<int> waits;

    static Wake wait(void* context, int milliseconds) {
        auto& self = *static_cast<ScriptedSource*>(context);
        const std::size_t at = self.waits.size();
        self.waits.push_back(milliseconds);
        if (at >= self.steps.size()) return Wake::ended;
        if (self.steps[at].action) self.steps[at].action();
        return self.steps[at].wake;
    }
    ChangeSource source(bool notifies) {
        return ChangeSource{wait, this, notifies ? "a script" : nullptr, notifies ? nullptr : "a script refuses"};
    }
};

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

    bool start() {
        if (!startLiveEditing(detectGameBuild(), tableAddressForBuild(detectGameBuild()))) return false;
        startLiveFile();
        return true;
    }
    std::string log() const { return readFile(dir.file("Glyphlive.log")); }
    bool logHas(const std::string& text) const { return log().find(text) != std::string::npos; }
    std::size_t logCount(const std::string& text) const { return countOf(log(), text); }
    void save(const PropTable& table) const { writeFile(dir.file("fontsLIVE.dat"), tableText(table, "fontsLIVE.dat")); }
    PropTable withA(std::uint16_t width) const {
        PropTable table = game;
        table.font[0].prop[33] = width;
        return table;
    }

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
    EXPECT_FALSE(lookAtLiveFile());
    EXPECT_FALSE(lookAtLiveFile());
    EXPECT_EQ(memoryImageWrites(), 0u);
    EXPECT_EQ(logCount("\r\n"), 2u) << log();
}

TEST_F(LiveEditingTest, AnExistingLiveFileIsAppliedOverTheGamesTableAtLoad) {
    writeFile(dir.file("fontsLIVE.dat"), "[FONT_ID]\n1\n[UNPROP]\n77\n");
    ASSERT_TRUE(start());
    PropTable expected = game;
    expected.font[1].unprop = 77;
    EXPECT_TRUE(sameTable(tableInImage(kAddress), expected));
    EXPECT_TRUE(logHas("fontsLIVE.dat applied: 1 value changed.\r\n")) << log();
    // What was applied at load is not applied again.
    EXPECT_FALSE(lookAtLiveFile());
    EXPECT_EQ(memoryImageWrites(), 1u);
}

TEST_F(LiveEditingTest, AnEditIsAppliedByItsContentWhateverItsSizeAndTimeStamp) {
    ASSERT_TRUE(start());
    PropTable wider = withA(40);
    wider.font[2].prop[0] = 41;
    writeFile(dir.file("fontsLIVE.dat"), tableText(wider, "fontsLIVE.dat") + "\r\n# saved again\r\n");
    EXPECT_FALSE(lookAtLiveFile());
    EXPECT_EQ(memoryImageWrites(), 1u);
    EXPECT_TRUE(sameTable(tableInImage(kAddress), wider));
    EXPECT_TRUE(logHas("fontsLIVE.dat applied: 2 values changed.\r\n")) << log();
    lookAtLiveFile();
    EXPECT_EQ(memoryImageWrites(), 1u);

    // One width for another of as many digits, and the time stamp set back:
    // as a drive with 2-second stamps or a copy that keeps times leaves it.
    save(withA(50));
    const auto stamp = fs::last_write_time(dir.file("fontsLIVE.dat"));
    const auto size = fs::file_size(dir.file("fontsLIVE.dat"));
    lookAtLiveFile();
    save(withA(51));
    fs::last_write_time(dir.file("fontsLIVE.dat"), stamp);
    ASSERT_EQ(fs::file_size(dir.file("fontsLIVE.dat")), size);
    lookAtLiveFile();
    EXPECT_TRUE(sameTable(tableInImage(kAddress), withA(51)));

    // A text without any value line changes nothing, and says so once.
    writeFile(dir.file("fontsLIVE.dat"), "# nothing but a comment\r\n");
    lookAtLiveFile();
    lookAtLiveFile();
    EXPECT_TRUE(sameTable(tableInImage(kAddress), withA(51)));
    EXPECT_EQ(logCount("fontsLIVE.dat holds no [PROP] or [UNPROP] values; the game's table stays as it is."), 1u);

    // While the file is missing the table stays; a file that comes back is applied.
    fs::remove(dir.file("fontsLIVE.dat"));
    EXPECT_FALSE(lookAtLiveFile());
    EXPECT_TRUE(sameTable(tableInImage(kAddress), withA(51)));
    save(game);
    lookAtLiveFile();
    EXPECT_TRUE(sameTable(tableInImage(kAddress), game));
}

TEST_F(LiveEditingTest, WhatIsNoTableTextIsNeverReadAndSaidOncePerState) {
    ASSERT_TRUE(start());
    const std::string live = dir.file("fontsLIVE.dat");
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* line;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(live); },
         "fontsLIVE.dat is a folder, not a file; it is not read.\r\n"},
        {"over 1 MiB",
         [&] { writeFile(live, tableText(withA(7), "fontsLIVE.dat") + std::string(1024 * 1024, '#')); },
         "fontsLIVE.dat is larger than 1 MiB, too large for a table text; it is not read.\r\n"},
#ifndef _WIN32
        // Opening a FIFO for reading would wait for a writer for good.
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(live.c_str(), 0600), 0); },
         "fontsLIVE.dat is a FIFO or a device, not a file; it is not read.\r\n"},
#endif
    };
    int edit = 60;
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.what);
        fs::remove_all(live);
        refused.make();
        const std::size_t writes = memoryImageWrites();
        EXPECT_FALSE(lookAtLiveFile());
        EXPECT_FALSE(lookAtLiveFile());
        EXPECT_EQ(memoryImageWrites(), writes);
        EXPECT_EQ(logCount(refused.line), 1u) << log();
        // A table text in its place is applied.
        fs::remove_all(live);
        save(withA(static_cast<std::uint16_t>(++edit)));
        EXPECT_FALSE(lookAtLiveFile());
        EXPECT_TRUE(sameTable(tableInImage(kAddress), withA(static_cast<std::uint16_t>(edit))));
        // The same refusal again, after a file between, is said again.
        fs::remove_all(live);
        refused.make();
        lookAtLiveFile();
        EXPECT_EQ(logCount(refused.line), 2u) << log();
    }
}

TEST_F(LiveEditingTest, TheFileIsFollowedByItsFullPathWhenTheCurrentFolderChanges) {
    ASSERT_TRUE(start());
    ScratchDir elsewhere;
    fs::current_path(elsewhere.path());
    save(withA(80));
    lookAtLiveFile();
    EXPECT_TRUE(sameTable(tableInImage(kAddress), withA(80)));
    EXPECT_TRUE(logHas("fontsLIVE.dat applied: 1 value changed.\r\n")) << log();
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    fs::current_path(dir.path());
}

// The waits a watch asked for: U without limit, S a settling one (up to 20 ms), R a retry in 100 ms.
std::string shapeOf(const std::vector<int>& waits) {
    std::string shape;
    for (int wait : waits) shape += wait == kWithoutLimit ? 'U' : wait == 100 ? 'R' : wait > 0 && wait <= 21 ? 'S' : '?';
    return shape;
}

TEST_F(LiveEditingTest, TheWatchLooksFirstThenOnceEachSettledChangeAndWaitsWithoutLimitWhenIdle) {
    ASSERT_TRUE(start());
    save(withA(90));  // between the load and the watch
    ScriptedSource script;
    script.steps = {
        {Wake::change, [&] {
             EXPECT_TRUE(sameTable(tableInImage(kAddress), withA(90))) << "no first look";
             save(withA(91));
         }},
        // The file settles: saves keep coming, then 20 ms pass quietly.
        {Wake::change, [&] { save(withA(92)); }},
        {Wake::quiet, nullptr},
        // Its own log wakes it: the look finds nothing new.
        {Wake::change, nullptr},
        {Wake::quiet, nullptr},
        // Other files change all the time while the live file stands still: it is read after 20 ms all the same.
        {Wake::change, [&] { save(withA(93)); }},
        {Wake::change, [] { pause(8); }},
        {Wake::change, [] { pause(8); }},
        {Wake::change, [] { pause(8); }},
        {Wake::change, [&] { EXPECT_TRUE(sameTable(tableInImage(kAddress), withA(93))); }},
        {Wake::quiet, nullptr},
    };
    const ChangeSource source = script.source(true);
    logHowItIsWatched(source);
    watchLiveFile(source);
    EXPECT_TRUE(sameTable(tableInImage(kAddress), withA(93)));
    // Waits without limit, or settling ones: no timer while nothing waits.
    const std::string shape = shapeOf(script.waits);
    EXPECT_EQ(shape.find_first_not_of("US"), std::string::npos) << shape;
    EXPECT_EQ(shape.front(), 'U');
    EXPECT_EQ(shape.back(), 'U');
    EXPECT_TRUE(logHas("Watching " + fs::current_path().string()));
    EXPECT_TRUE(logHas("by the system's change notification (a script): a change is read once the file has stood "
                       "still for 20 ms.\r\n"))
        << log();
}

TEST_F(LiveEditingTest, WithoutNotificationItLooksEvery100MsAndSaysSoOnce) {
    ASSERT_TRUE(start());
    ScriptedSource script;
    script.steps = {
        {Wake::quiet, nullptr},
        {Wake::quiet, [&] { save(withA(95)); }},
        {Wake::quiet, [&] { EXPECT_TRUE(sameTable(tableInImage(kAddress), withA(95))); }},
    };
    const ChangeSource source = script.source(false);
    logHowItIsWatched(source);
    watchLiveFile(source);
    EXPECT_EQ(script.waits, std::vector<int>(4, 100));
    EXPECT_EQ(logCount("the folder gives no change notification (a script refuses), so it is looked at every 100 ms."),
              1u)
        << log();

    // A notification that stops: said once, then a look every 100 ms.
    ScriptedSource failing;
    failing.steps = {{Wake::failed, nullptr}, {Wake::quiet, [&] { save(withA(96)); }}, {Wake::quiet, nullptr}};
    watchLiveFile(failing.source(true));
    EXPECT_EQ(failing.waits, (std::vector<int>{kWithoutLimit, 100, 100, 100}));
    EXPECT_TRUE(sameTable(tableInImage(kAddress), withA(96)));
    EXPECT_EQ(logCount("The change notification for fontsLIVE.dat stopped; it is looked at every 100 ms from now on."),
              1u);
}

TEST_F(LiveEditingTest, AHeldFileIsLookedAtEvery100MsUntilItIsLetGo) {
    ASSERT_TRUE(start());
    save(withA(97));
    FileHold hold(dir.file("fontsLIVE.dat"));
    if (!hold.holds()) GTEST_SKIP() << "this user reads every file (root): the running game's test shows it";
    ScriptedSource script;
    script.steps = {{Wake::quiet, nullptr}, {Wake::quiet, [&] { hold.release(); }}};
    watchLiveFile(script.source(true));
    EXPECT_EQ(script.waits, (std::vector<int>{100, 100, kWithoutLimit}));
    EXPECT_TRUE(sameTable(tableInImage(kAddress), withA(97)));
    EXPECT_EQ(memoryImageWrites(), 1u);
    EXPECT_EQ(logCount("fontsLIVE.dat cannot be read now (another program may hold it); it is looked at again every "
                       "100 ms until it can.\r\n"),
              1u)
        << log();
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
    // Said once: the same bytes are not tried again at every look.
    lookAtLiveFile();
    EXPECT_EQ(logCount("cannot be written"), 1u);
}

TEST_F(LiveEditingTest, TheLogStaysUnder64KiBAndIsEmptiedAtEachLoad) {
    ASSERT_TRUE(start());
    for (int i = 0; i < 2000; ++i) logLive("event %d: %s", i, std::string(100, 'x').c_str());
    const std::string full = log();
    EXPECT_LT(full.size(), 64u * 1024u);
    EXPECT_EQ(full.substr(full.size() - 47), "The log is full: later events are not logged.\r\n");
    // Emptied, not replaced: one still holding the old log sees it emptied.
    std::ifstream holder(dir.file("Glyphlive.log"), std::ios::binary);
    ASSERT_TRUE(start());
    holder.seekg(0, std::ios::end);
    EXPECT_LT(static_cast<long>(holder.tellg()), 400L);
    EXPECT_LT(log().size(), 400u);
}
