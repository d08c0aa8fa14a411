// Glyphlive in a running substitute game, natively and under Wine: every way
// an editor saves reaches the game's memory, and nothing wakes while idle.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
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

const PropTable kOriginal = substituteTable(1);

std::string textOf(std::uint16_t seed) { return tableText(edited(kOriginal, seed), "fontsLIVE.dat"); }

std::string logOf(const ScratchDir& folder) { return readFile(folder.file("Glyphlive.log")); }

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

class LiveSaves : public ::testing::Test {
protected:
    // The game, answering, with the live file it wrote at load.
    RunningGame& startGame(const std::string& command = "") {
        game_.reset(new RunningGame(folder, command.empty() ? layOutGame(folder, 1, "--watch") : command));
        EXPECT_EQ(game_->tableNow(), hexOfTable(kOriginal));
        return *game_;
    }
    void TearDown() override {
        if (game_) {
            EXPECT_EQ(game_->stop(), 0);
        }
    }

    ScratchDir folder;
    std::unique_ptr<RunningGame> game_;
};

// Opens of the live file and the log in folder over milliseconds, as inotify sees them.
int opensOver(const ScratchDir& folder, int milliseconds) {
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, folder.path().c_str(), IN_OPEN | IN_ACCESS) < 0) return -1;
    int opens = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 10) <= 0) continue;
        alignas(inotify_event) char events[4096];
        const ssize_t length = read(watch, events, sizeof events);
        for (ssize_t at = 0; at < length;) {
            inotify_event event;
            std::memcpy(&event, events + at, sizeof event);
            const std::string name = event.len > 0 ? std::string(events + at + sizeof event) : "";
            if (name == "fontsLIVE.dat" || name == "Glyphlive.log") ++opens;
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
    close(watch);
    return opens;
}

}  // namespace

TEST_F(LiveSaves, AnEditWithTheSameSizeAndTheOldTimeStampIsApplied) {
    RunningGame& game = startGame();
    saveInPlace(folder, textOf(21));
    ASSERT_GE(secondsUntil(game, edited(kOriginal, 21), 2.0), 0.0);
    const auto stamp = fs::last_write_time(folder.file("fontsLIVE.dat"));
    // One width for another of as many digits, the stamp set back as a copy that keeps times does.
    saveInPlace(folder, textOf(22));
    fs::last_write_time(folder.file("fontsLIVE.dat"), stamp);
    ASSERT_EQ(textOf(21).size(), textOf(22).size());
    EXPECT_GE(secondsUntil(game, edited(kOriginal, 22), 2.0), 0.0) << logOf(folder);
}

TEST_F(LiveSaves, AnEditThatCannotBeReadWhenItArrivesIsAppliedOnceLetGo) {
    const std::string waiting = "fontsLIVE.dat cannot be read now (another program may hold it)";
    if (underWine()) {
        // An editor holds the file without sharing while it saves, then lets go.
        RunningGame& game = startGame();
        fs::copy_file(fs::path(windowsBuild()) / "tools" / "hold_file.exe", folder.path() / "hold_file.exe");
        writeFile(folder.file(".edit"), textOf(31));
        const std::string command = "cd " + testsupport::quoted(folder.path().string()) + " && " + std::getenv("GLYPH_WINE_RUN") +
                                    " ./hold_file.exe fontsLIVE.dat .edit 1500";
        std::FILE* holder = popen(command.c_str(), "r");
        ASSERT_NE(holder, nullptr);
        char line[64] = "";
        ASSERT_NE(std::fgets(line, sizeof line, holder), nullptr);
        EXPECT_EQ(std::string(line).substr(0, 4), "held");
        pause(500);
        EXPECT_EQ(game.tableNow(), hexOfTable(kOriginal));
        EXPECT_NE(logOf(folder).find(waiting), std::string::npos) << logOf(folder);
        EXPECT_GE(secondsUntil(game, edited(kOriginal, 31), 4.0), 0.0) << logOf(folder);
        EXPECT_EQ(pclose(holder), 0);
    } else {
        // Natively the game runs as a user the file's mode can keep out (root
        // reads everything), from copies in the folder that user may run.
        fs::permissions(folder.path(), fs::perms::all);
        fs::copy_file(GLYPH_SUBSTITUTE_GAME, folder.path() / "substitute_game");
        fs::copy_file(GLYPH_NATIVE_LIVE, folder.path() / "libGlyphlive.so");
        const std::string unprivileged = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
        RunningGame& game = startGame(unprivileged + "./substitute_game --watch 1 ./libGlyphlive.so");
        const std::string live = folder.file("fontsLIVE.dat");
        ASSERT_EQ(chmod(live.c_str(), 0), 0);
        saveInPlace(folder, textOf(31));  // its owner may still write it
        pause(500);
        EXPECT_EQ(game.tableNow(), hexOfTable(kOriginal));
        EXPECT_NE(logOf(folder).find(waiting), std::string::npos) << logOf(folder);
        // Readable again, without any change the folder's notification reports.
        ASSERT_EQ(chmod(live.c_str(), 0644), 0);
        EXPECT_GE(secondsUntil(game, edited(kOriginal, 31), 2.0), 0.0) << logOf(folder);
    }
    EXPECT_EQ(countOf(logOf(folder), waiting), 1u) << logOf(folder);
}

TEST_F(LiveSaves, ASaveJustAfterTheLoadIsApplied) {
    game_.reset(new RunningGame(folder, layOutGame(folder, 1, "--watch")));
    // The log is the first thing the plugin makes: save as soon as it is there.
    for (int waited = 0; !fs::exists(folder.file("Glyphlive.log")) && waited < 20000; ++waited) pause(1);
    save(folder, textOf(41));
    EXPECT_GE(secondsUntil(*game_, edited(kOriginal, 41), 2.0), 0.0) << logOf(folder);
}

TEST_F(LiveSaves, BothSaveStylesAreAppliedWholeOncePerSave) {
    RunningGame& game = startGame();
    struct Style {
        const char* name;
        void (*save)(const ScratchDir&, const std::string&);
    };
    const Style styles[] = {{"renamed over", save}, {"rewritten in place", saveInPlace}};
    std::uint16_t seed = 50;
    for (const Style& style : styles) {
        SCOPED_TRACE(style.name);
        for (int edit = 0; edit < 3; ++edit) {
            const std::size_t applied = countOf(logOf(folder), "applied: 3 values changed.");
            style.save(folder, textOf(++seed));
            ASSERT_GE(secondsUntil(game, edited(kOriginal, seed), 2.0), 0.0) << logOf(folder);
            pause(150);
            // Read whole: no half of the text was applied on the way.
            EXPECT_EQ(countOf(logOf(folder), "applied: 3 values changed."), applied + 1) << logOf(folder);
            EXPECT_EQ(countOf(logOf(folder), "applied:"), countOf(logOf(folder), "applied: 3 values changed."));
        }
    }
}

TEST_F(LiveSaves, ManySavesInARowEndOnTheLast) {
    RunningGame& game = startGame();
    for (std::uint16_t seed = 60; seed < 90; ++seed) {
        if (seed % 2 == 0) {
            save(folder, textOf(seed));
        } else {
            saveInPlace(folder, textOf(seed));
        }
    }
    EXPECT_GE(secondsUntil(game, edited(kOriginal, 89), 2.0), 0.0) << logOf(folder);
    pause(300);
    EXPECT_EQ(game.tableNow(), hexOfTable(edited(kOriginal, 89)));
}

TEST_F(LiveSaves, ItSaysHowItWatchesAndNothingWakesWhileIdle) {
    RunningGame& game = startGame();
    const std::string log = logOf(folder);
    const std::string how = underWine() ? "FindFirstChangeNotificationA on the folder" : "inotify on the folder";
    const std::size_t secondLine = log.find("\r\n") + 2;
    EXPECT_EQ(log.compare(secondLine, 9, "Watching "), 0) << log;
    EXPECT_NE(log.find("by the system's change notification (" + how + ")"), std::string::npos) << log;
    // An edit, whose applying writes the log; then an idle second.
    save(folder, textOf(71));
    ASSERT_GE(secondsUntil(game, edited(kOriginal, 71), 2.0), 0.0);
    pause(300);
    EXPECT_EQ(opensOver(folder, 1000), 0) << logOf(folder);
}

TEST_F(LiveSaves, WhatIsNoTableTextIsNotReadAndTheWatchGoesOn) {
    RunningGame& game = startGame();
    const std::string live = folder.file("fontsLIVE.dat");
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        const char* line;
    };
    const Case cases[] = {
        // A FIFO would block a read for good, and with it every later edit.
        {"a FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0600); }, "is a FIFO or a device, not a file"},
        {"a folder", [](const std::string& path) { fs::create_directory(path); }, "is a folder, not a file"},
        {"over 1 MiB", [](const std::string& path) { writeFile(path, std::string(3 * 1024 * 1024, '#')); },
         "is larger than 1 MiB"},
    };
    std::uint16_t seed = 80;
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.what);
        fs::remove_all(live);
        refused.make(live);
        pause(300);
        EXPECT_EQ(countOf(logOf(folder), refused.line), 1u) << logOf(folder);
        fs::remove_all(live);
        save(folder, textOf(++seed));
        EXPECT_GE(secondsUntil(game, edited(kOriginal, seed), 2.0), 0.0) << logOf(folder);
    }
}
