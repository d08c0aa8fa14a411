// The list of game executables the editor may work on, from "IntrvlAddr.dat".
#pragma once
#include <cstdint>
#include <vector>

constexpr std::size_t kTargetNameBytes = 512;
constexpr std::size_t kTargetFileNameBytes = 256;

// Why an entry cannot be transferred; such an entry is listed all the same.
enum class TargetFault {
    none,
    missingField,     // no name, no file name or no 0x offset
    nameTooLong,      // more than 511 characters
    fileNameTooLong,  // more than 255 characters
    lineTooLong,      // a piece of a line longer than the line buffer
    offsetTooLarge,   // an offset beyond 0xFFFFFFFF
};

struct TargetEntry {
    char name[kTargetNameBytes];
    char fileName[kTargetFileNameBytes];
    std::int32_t id;
    std::uint32_t offset;
    TargetFault fault;
};

inline bool isComplete(const TargetEntry& entry) { return entry.fault == TargetFault::none; }

enum class TargetListLoad {
    loaded,
    missing,     // no regular file of that name could be opened: the list is empty
    unreadable,  // a read failed part-way: the list is empty
    tooLarge,    // it does not fit into memory: the list is empty
};

using TargetList = std::vector<TargetEntry>;

extern const char* const kTargetListFile;

// The comment block a new list file starts with: it explains the format.
extern const char* const kTargetListHeader;
extern TargetList targetList;

// Reads the list file of the current folder into targetList. Prints nothing.
TargetListLoad loadTargets();

// One entry line (cleaned, its first byte significant), scanned as
// "name file-name 0xOFFSET"; what follows the offset is ignored.
TargetEntry parseTargetLine(const char* line, std::int32_t id);
