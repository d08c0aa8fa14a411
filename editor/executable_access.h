// Moves the 1158-byte block between propTable and a game executable, in place.
#pragma once
#include <cstdint>

// Only regular files are read or written. Both print "[Error] <file> is
// Missing / Read Only." on any failure and return false.

// After a short read the bytes read stay in propTable; the rest keep their values.
bool readTableFromExecutable(const char* fileName, std::uint32_t offset);

// Writes the block at offset, growing the file if it ends before; never creates it.
bool writeTableToExecutable(const char* fileName, std::uint32_t offset);

// readTableFromExecutable without the message: as much of the block as the
// file holds lands in propTable; true when all of it did.
bool loadTableFromExecutable(const char* fileName, std::uint32_t offset);
