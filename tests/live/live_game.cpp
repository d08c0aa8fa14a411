/*
 * Prepares a scratch folder with a substitute game, makes edited tables and saves their text, then
 * measures how long the game's memory takes to match. GLYPH_WINDOWS_BUILD alone decides between
 * Wine and a native run. A test lays out the folder, starts the returned command, saves an edit
 * and polls for the same table.
 */
#include "live_game.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace testsupport {

const char* windowsBuild() { return std::getenv("GLYPH_WINDOWS_BUILD"); }
bool underWine() { return windowsBuild() != nullptr; }

std::string layOutGame(const ScratchDir& folder, int build, const std::string& mode) {
    if (underWine()) {
        const fs::path tools = fs::path(windowsBuild()) / "tools";
        fs::copy_file(tools / ("substitute_game_" + std::to_string(build) + ".exe"), folder.path() / "gta3.exe");
        fs::copy_file(fs::path(windowsBuild()) / "live" / "Glyphlive.asi", folder.path() / "Glyphlive.asi");
        // GLYPH_WINE_RUN must be set as well, since a std::string cannot be built from null.
        return std::string(std::getenv("GLYPH_WINE_RUN")) + " ./gta3.exe " + mode;
    }
    // Natively build 5 stands for memory of no known build.
    return std::string(GLYPH_SUBSTITUTE_GAME) + " " + mode + " " + std::to_string(build == 0 ? 5 : build) + " " +
           GLYPH_NATIVE_LIVE;
}

// The table is taken by value, so the caller's stays as it was.
PropTable edited(PropTable table, std::uint16_t seed) {
    table.font[0].prop[33] = seed;  // A
    table.font[1].prop[140] = static_cast<std::uint16_t>(seed + 1000);
    table.font[2].unprop = static_cast<std::uint16_t>(65535 - seed);
    return table;
}

void save(const ScratchDir& folder, const std::string& text) {
    writeFile(folder.file(".saving"), text);
    // The text is complete before the rename, so a reader finds the old file or the new one, never
    // a part.
    fs::rename(folder.file(".saving"), folder.file("fontsLIVE.dat"));
}

void saveInPlace(const ScratchDir& folder, const std::string& text) {
    std::ofstream out(folder.file("fontsLIVE.dat"), std::ios::binary | std::ios::trunc);
    // The added 1 keeps the step above zero and the pieces to three at most: 100 bytes go out as
    // 34, 34 and 32.
    const std::size_t piece = text.size() / 3 + 1;
    for (std::size_t at = 0; at < text.size(); at += piece) {
        out.write(text.data() + at, static_cast<std::streamsize>(std::min(piece, text.size() - at)));
        out.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
}

double secondsUntil(RunningGame& game, const PropTable& table, double limit) {
    const std::string wanted = hexOfTable(table);
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (game.tableNow() == wanted) return seconds;
        // The limit is checked after the comparison, so the table is looked at at least once.
        if (seconds > limit) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace testsupport
