// A stamp of a file's content: it changes whenever the bytes do, so a save
// can tell that the file changed on disk since the page read it.
#pragma once
#include <string>

// The size and a 64-bit hash of the bytes, as "SIZE-HASH": the size in decimal,
// the hash in 16 hexadecimal digits.
std::string stampOfBytes(const std::string& bytes);

// The stamp of the regular file at path; false when it cannot be read in full.
bool stampOfFile(const char* path, std::string& stamp);

// The whole regular file at path, when it is at most limit bytes.
enum class WholeRead { read, missing, unreadable, tooLarge };
WholeRead readWholeFile(const char* path, std::size_t limit, std::string& bytes);
