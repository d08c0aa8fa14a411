// The list of game executables the editor may work on, from "IntrvlAddr.dat".
#pragma once
#include <cstdint>
#include <vector>

constexpr std::size_t kTargetNameBytes = 512;
constexpr std::size_t kTargetFileNameBytes = 256;

struct TargetEntry {
    char name[kTargetNameBytes];
    char fileName[kTargetFileNameBytes];
    std::int32_t id;
    std::uint32_t offset;
    // False when the line lacked a field or a field did not fit: such an
    // entry is listed but never transferred.
    bool complete;
};

using TargetList = std::vector<TargetEntry>;

extern const char* const kTargetListFile;

// The comment block a new list file starts with: it explains the format.
extern const char* const kTargetListHeader;
extern TargetList targetList;

// Reads the list file of the current folder; a missing one gives an empty list.
void loadTargets();

// One entry line (cleaned, its first byte significant), scanned as
// "name file-name 0xOFFSET"; what follows the offset is ignored.
TargetEntry parseTargetLine(const char* line, std::int32_t id);
