// Files as the tools need them where the standard library has no word for it:
// only regular files are read or patched, and a text is replaced whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Opens path like fopen with mode ("rb", "r" or "r+b"), but only when it is a
// regular file: a folder, a device or a pipe gives nullptr, as a missing file
// does, and opening one never blocks.
std::FILE* openRegularFile(const char* path, const char* mode);

// The size of an open file, also past 4 GB; false when it cannot be told.
bool fileSizeOf(std::FILE* file, std::uint64_t& size);

// When an open file's content last changed, in nanoseconds since 1970 (as
// finely as the system keeps it): with the size, how a file is told unchanged
// without reading it. False when it cannot be told.
bool fileChangeTimeOf(std::FILE* file, std::int64_t& time);

// A number no other running process has, for names of temporary files.
unsigned long processNumber();

// The bytes a path may have, its ending NUL included: the system's limit,
// 4096 on Linux, MAX_PATH (260) for the Windows programs.
extern const std::size_t kLongestPathBytes;

// The name of a temporary file beside path that belongs to this process:
// path.~<process number>.tmp, or path.~<process number>-<attempt>.tmp for
// a later attempt. False when it does not fit size bytes.
bool temporaryPathBeside(const char* path, char* temporaryPath, std::size_t size, unsigned attempt = 0);

// True when both paths name one existing file (also through other spellings
// or links).
bool isSameFile(const char* first, const char* second);

// True when something of that name exists, whatever it is.
bool pathExists(const char* path);

// Why openRegularFile gave nullptr for path, in the words the programs print
// after the path: "not found" when nothing of that name exists, else "cannot
// be opened (no regular file)".
const char* unopenedFileWhy(const char* path);
