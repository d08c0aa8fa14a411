// Finds the font table in a game executable's file: recognises the build with
// the in-game exporter's own detection, its memory reads served from the
// file's sections, and translates the build's table address into a file offset.
#pragma once
#include <cstdint>
#include <string>

#include "game_build.h"

struct ScoutFinding {
    GameBuild build;
    std::uint32_t tableOffset;
};

// Files larger than this are no executable of the game.
constexpr std::uint64_t kLargestScoutedFile = 256u * 1024u * 1024u;

// False, with the reason in why, when the file is no PE, no known build, or
// its table does not lie in the file's initialised data.
bool scoutExecutable(const char* path, ScoutFinding& finding, std::string& why);

// The name a finding gets in the target list: one word.
const char* targetNameOfBuild(GameBuild build);

// The target list line for a finding: name, the path as given, 0x and the offset.
std::string targetLineOf(const ScoutFinding& finding, const char* path);

// True when the target list can hold path: no blanks, commas, control or high bytes, at most 255 bytes.
bool pathFitsTargetList(const char* path);
