// What Glyphlive needs to know of a path before it opens it: whether it is a
// regular file, and how large. A FIFO would block a read, a device may never
// end, so only regular files are opened.
#pragma once
#include <cstddef>
#include <cstdint>

enum class PathKind { missing, regular, folder, other };

struct PathFacts {
    PathKind kind;
    std::uint64_t size;  // of a regular file
};

PathFacts factsOf(const char* path);

// The current folder as a full path, and the separator that joins a name to
// it. False when it cannot be told or does not fit size bytes.
bool currentFolder(char* folder, std::size_t size);
char pathSeparator();

// Renames from to to unless to exists: a file saved there meanwhile is kept.
bool moveUnlessPresent(const char* from, const char* to);
