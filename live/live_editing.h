// Live editing: the game's font table follows fontsLIVE.dat while the game runs.
#pragma once
#include <cstdint>
#include <vector>

#include "game_build.h"

constexpr const char* kLiveFile = "fontsLIVE.dat";

// Larger live files are not read: a table text is some 5 KB.
constexpr std::uint64_t kLargestLiveFile = 1024 * 1024;

// At load, once the table address is fixed: fixes the full paths of the live
// file and the log in the current folder, starts the log and says what was
// found. False, after logging why, when there is nothing to watch (no known
// build, or its table cannot be read).
bool startLiveEditing(GameBuild build, std::uintptr_t tableAddress);

// After startLiveEditing: writes the game's table into a missing live file,
// or applies an existing one.
void startLiveFile();

// The folder that holds the live file and the live file, as full paths.
const char* liveFolder();
const char* liveFilePath();

// One look at the live file: its bytes are applied when they differ from
// what was last written or applied, whatever its size and time stamp say.
// True when it could not be read now and wants another look in 100 ms.
bool lookAtLiveFile();

// The live file's bytes now, for telling whether a save is still going on;
// empty when it is not a file that is read, or cannot be read now.
std::vector<unsigned char> liveFileNow();
