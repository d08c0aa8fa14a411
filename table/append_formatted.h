// One fragment of text appended to a file.
#pragma once
#include <cstddef>
#include <cstdio>

constexpr std::size_t kFragmentBytes = 512;

// Formats into a 512-byte buffer (longer output is cut at 511 characters)
// and appends it in binary mode by open, append, close. True when the
// fragment reached the file and the file closed cleanly; a fragment that
// cannot be appended is dropped.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
bool appendFormatted(const char* path, const char* format, ...);

// The same fragment appended to a file that stays open; true when all of it
// reached the file.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
bool appendFormatted(std::FILE* file, const char* format, ...);
