// Live editing: the game's font table follows fontsLIVE.dat while the game runs.
#pragma once
#include <cstdint>

#include "game_build.h"

constexpr const char* kLiveFile = "fontsLIVE.dat";

// At load, once the table address is fixed: starts the log, then writes the
// game's table into a missing live file or applies an existing one. False,
// after logging why, when there is nothing to watch (no known build, or its
// table cannot be read).
bool startLiveEditing(GameBuild build, std::uintptr_t tableAddress);

// One look at the live file, made every 100 ms: a change that has stayed for
// one more look is applied.
void checkLiveFile();
