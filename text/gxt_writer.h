// GTA III's text files written: a TKEY chunk of the keys sorted, as the
// game's search by halves needs, then a TDAT chunk of the texts in the
// order given, each ended by a 0.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gxt_reader.h"

// The size of the file the entries make, in bytes.
std::uint64_t gxtFileSize(const std::vector<GxtEntry>& entries);

// False, with why naming the size and how much is over, when the file would
// be larger than the 256 KiB the game reads: the entries past that would be
// missing in the game.
bool fitsTheGame(const std::vector<GxtEntry>& entries, std::string& why);

// The file's bytes. The keys are taken as they are (see isGxtKey); the
// offsets the entries carry are not looked at.
std::vector<unsigned char> gxtBytesOf(const std::vector<GxtEntry>& entries);
