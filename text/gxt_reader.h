// The game's text files, GTA III's format: a TKEY chunk of 12-byte entries
// (uint32 offset into TDAT's data, char[8] key) then a TDAT chunk of 16-bit
// little-endian strings ending in 0. Every offset and size is checked; the
// game reads only the first 256 KiB, so entries past it are unseen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "file_bytes.h"

constexpr std::size_t kGameReadsGxtBytes = 256 * 1024;
// Larger files are refused without reading them.
constexpr std::uint64_t kLargestGxtFile = 64ull * 1024 * 1024;

struct GxtEntry {
    std::string key;  // up to 8 characters
    std::vector<std::uint16_t> codes;  // the game's codes, without the final 0
};

struct GxtText {
    std::vector<GxtEntry> entries;        // in file order, the ones the game sees
    std::vector<std::string> unseenKeys;  // in file order, key or text past the first 256 KiB
};

// False, with what is wrong in why, for bytes that are no III text file.
bool readGxt(const ByteSpan& bytes, GxtText& text, std::string& why);

// Reads the file at path (at most kLargestGxtFile bytes).
bool readGxtFile(const char* path, GxtText& text, std::string& why);

// The entry of that key, or nullptr.
const GxtEntry* findGxtEntry(const GxtText& text, const std::string& key);

// Why findGxtEntry found no entry of that key: "has no key KEY", or that it
// lies past the 256 KiB the game reads.
std::string missingKeyWhy(const GxtText& text, const std::string& key);
