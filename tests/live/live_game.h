// A substitute game with Glyphlive in a scratch folder, natively or (with
// GLYPH_WINDOWS_BUILD and GLYPH_WINE_RUN set) the Windows plugin under Wine,
// and the saves an editor makes of fontsLIVE.dat.
#pragma once
#include <string>

#include "prop_table.h"
#include "running_game.h"
#include "scratch.h"

namespace testsupport {

const char* windowsBuild();
bool underWine();

// A game folder for build (0: no known build) and the command that starts it.
std::string layOutGame(const ScratchDir& folder, int build, const std::string& mode);

PropTable edited(PropTable table, std::uint16_t seed);

// Saves text as an editor would: a new file renamed over the old one.
void save(const ScratchDir& folder, const std::string& text);

// Saves text the other way: the old file truncated and rewritten in place,
// in pieces a few milliseconds apart.
void saveInPlace(const ScratchDir& folder, const std::string& text);

// Seconds until the game's memory holds table, or -1 after limit seconds.
double secondsUntil(RunningGame& game, const PropTable& table, double limit);

}  // namespace testsupport
