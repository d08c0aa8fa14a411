// Finds the font table in a game executable's file: recognises the build with
// the in-game exporter's own detection, its memory reads served from the
// file's sections on demand, and translates the build's table address into a
// file offset. Memory use does not depend on the file.
#pragma once
#include <cstdint>
#include <string>

#include "game_build.h"

struct TableFinding {
    GameBuild build;
    std::uint32_t tableOffset;
};

enum class TableSearch {
    found,         // build and tableOffset are set
    notReadable,   // no regular file that can be read
    notPe,         // no 32-bit PE executable
    encrypted,     // a PE with a .bind section and no build readable on disk
    noKnownBuild,  // a PE, but none of the known builds
    tableMissing,  // a known build whose table the file does not hold in one piece
};

// Scans the file at path; why says what was found when it is not found.
TableSearch findTableInExecutable(const char* path, TableFinding& finding, std::string& why);

// 0x and upper-case hexadecimal digits.
std::string hexText(std::uint32_t value);
