// One fragment of text appended to a file by open, append, close.
#pragma once
#include <cstddef>

constexpr std::size_t kFragmentBytes = 512;

// Formats into a 512-byte buffer (longer output is cut at 511 characters)
// and appends it in binary mode. True when the fragment reached the file and
// the file closed cleanly; a fragment that cannot be appended is dropped.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
bool appendFormatted(const char* path, const char* format, ...);
