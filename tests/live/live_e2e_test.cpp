// Glyphlive in a running substitute game, natively and (with
// GLYPH_WINDOWS_BUILD and GLYPH_WINE_RUN set) the Windows plugin under Wine:
// the test edits fontsLIVE.dat and watches the game's memory follow.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "editor_run.h"
#include "live_game.h"
#include "table_samples.h"

using namespace testsupport;
using testsamples::substituteTable;
using testsamples::tableText;
namespace fs = std::filesystem;

namespace {

// The parameter is the build number, so the one test body below runs once for each build listed at
// its instantiation.
class LiveTest : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(LiveTest, TheGameFollowsTheLiveFile) {
    const int build = GetParam();
    ScratchDir folder;
    const std::string command = layOutGame(folder, build, "--watch");
    const PropTable original = substituteTable(build);
    {
        // This inner scope ends the first game before the second start below uses the same folder.
        RunningGame game(folder, command);
        std::string protection;
        // The page's protection is kept here, before any edit, to compare with the one after two
        // writes. ASSERT stops the test if the starting table is wrong, since every later
        // comparison rests on it.
        ASSERT_EQ(game.tableNow(&protection), hexOfTable(original));
        // First start: the game's table, as the editor exports it, under the live file's name.
        EXPECT_EQ(readFile(folder.file("fontsLIVE.dat")), tableText(original, "fontsLIVE.dat"));
        const std::string log = readFile(folder.file("Glyphlive.log"));
        // rfind with position 0 can match only at the start, so this checks that the log begins
        // with the text.
        EXPECT_EQ(log.rfind("Glyphlive 1.2 loaded: build ", 0), 0u) << log;

        // Seed 7 sets three widths to 7, 1007 and 65528. Both edits start from the original, so
        // the second replaces the same three values with 9, 1009 and 65526.
        const PropTable first = edited(original, 7);
        save(folder, tableText(first, "fontsLIVE.dat"));
        const double seconds = secondsUntil(game, first, 2.0);
        // secondsUntil gives -1 on a timeout, so any value from 0 up means that the edit arrived.
        EXPECT_GE(seconds, 0.0) << "the first edit did not show within 2 s";
        const PropTable second = edited(original, 9);
        save(folder, tableText(second, "fontsLIVE.dat"));
        EXPECT_GE(secondsUntil(game, second, 2.0), 0.0) << "the second edit did not show within 2 s";

        // The read-only table page was written and got its protection back.
        std::string after;
        EXPECT_EQ(game.tableNow(&after), hexOfTable(second));
        EXPECT_EQ(after, protection);

        // A text without value lines changes nothing.
        std::string comments = tableText(second, "fontsLIVE.dat");
        // Only the text ahead of the first font section is kept, so no value line is left in it.
        comments = comments.substr(0, comments.find("[FONT_ID]"));
        save(folder, comments);
        // That nothing changes cannot be polled for, so the test waits a fixed time, far longer
        // than an edit needs to settle, and then looks once.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        EXPECT_EQ(game.tableNow(), hexOfTable(second));
        EXPECT_EQ(game.stop(), 0);
        EXPECT_NE(readFile(folder.file("Glyphlive.log")).find("holds no [PROP] or [UNPROP] values"), std::string::npos);
    }
    // The next start applies the saved widths at load.
    save(folder, tableText(edited(original, 11), "fontsLIVE.dat"));
    // The folder is laid out already and the same command serves again; under Wine a second
    // layOutGame would throw, because copy_file refuses an existing target.
    RunningGame again(folder, command);
    // One look without polling is enough, because the widths must be in place from the load on.
    EXPECT_EQ(again.tableNow(), hexOfTable(edited(original, 11)));
    EXPECT_EQ(again.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryBuild, LiveTest, ::testing::Values(1, 2, 3, 4));

TEST(Live, AnUnloadWhileTheWatcherRunsIsSafe) {
    ScratchDir folder;
    RunningGame game(folder, layOutGame(folder, 1, "--watch-unload"));
    ASSERT_EQ(game.tableNow(), hexOfTable(substituteTable(1)));
    // The watcher kept the plugin loaded: edits still arrive.
    save(folder, tableText(edited(substituteTable(1), 3), "fontsLIVE.dat"));
    EXPECT_GE(secondsUntil(game, edited(substituteTable(1), 3), 2.0), 0.0);
    EXPECT_EQ(game.stop(), 0);
}

TEST(Live, NoKnownBuildMeansNoFileAndNoWrite) {
    ScratchDir folder;
    // The expected table differs by platform: layOutGame runs the executable numbered 0 under
    // Wine, but turns 0 into 5 natively.
    const PropTable table = substituteTable(underWine() ? 0 : 5);
    RunningGame game(folder, layOutGame(folder, 0, "--watch"));
    ASSERT_EQ(game.tableNow(), hexOfTable(table));
    save(folder, tableText(edited(table, 5), "fontsLIVE.dat"));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // The saved edit must leave memory alone, so the table is still the one from the start.
    EXPECT_EQ(game.tableNow(), hexOfTable(table));
    EXPECT_EQ(game.stop(), 0);
    EXPECT_NE(readFile(folder.file("Glyphlive.log")).find("no known build"), std::string::npos);
}

TEST(Live, AProcessWithoutTheGamesMemoryLoadsThePluginSafely) {
    ScratchDir folder;
    std::string command;
    if (underWine()) {
        fs::copy_file(fs::path(windowsBuild()) / "tools" / "plugin_host.exe", folder.path() / "plugin_host.exe");
        fs::copy_file(fs::path(windowsBuild()) / "live" / "Glyphlive.dll", folder.path() / "Glyphlive.dll");
        command = std::string(std::getenv("GLYPH_WINE_RUN")) + " ./plugin_host.exe Glyphlive.dll";
    } else {
        // No watch mode is passed, unlike the commands from layOutGame.
        command = std::string(GLYPH_SUBSTITUTE_GAME) + " 0 " + GLYPH_NATIVE_LIVE;
    }
    // The cd makes the scratch folder the current one, so a live file made there would be found by
    // the check below. With && a failed cd also gives a nonzero status.
    const std::string shell = "cd " + quoted(folder.path().string()) + " && " + command + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(shell.c_str()), 0);
    EXPECT_FALSE(fs::exists(folder.file("fontsLIVE.dat")));
}
