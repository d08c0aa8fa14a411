// A stamp of a file's content: it changes whenever the bytes do, so a save
// can tell that the file changed on disk since the page read it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "whole_file_read.h"

// The size and a 64-bit hash of the bytes, as "SIZE-HASH": the size in decimal,
// the hash in 16 hexadecimal digits.
std::string stampOfBytes(const std::string& bytes);

// The largest file a stamp is made of.
constexpr std::size_t kLargestStampedFile = 256u << 20;

// The stamp of the regular file at path; false when it cannot be read in full.
bool stampOfFile(const char* path, std::string& stamp);

// The whole regular file at path, when it is at most limit bytes: its size
// is looked at before anything is read, and a file that grows while it is
// read is unreadable.
WholeFileRead readWholeFile(const char* path, std::size_t limit, std::string& bytes);

// The size and change time of the regular file at path: while both stay, it
// is taken as unchanged without reading it.
bool fileSizeAndTimeOf(const std::string& path, std::uint64_t& size, std::int64_t& time);

// A change time within the last seconds tells nothing: a change in the same
// tick of the system's clock leaves the time as it was.
bool isRecentChange(std::int64_t time);
