// Output files replaced whole or not at all, through a temporary file of
// their own that nothing else can have planted.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// A file created new beside the file it is to replace, open for writing.
struct TemporaryFile {
    std::FILE* file = nullptr;
    std::string path;    // the temporary file's name
    std::string target;  // the file it replaces: for a symbolic link, the file the link points to
};

// Creates the temporary file for target: <target>.~<process number>.tmp, or
// another number when that name stands in the way, never opened through a
// link. False, with the system's cause in why, when none can be created.
bool createTemporaryFor(const char* target, TemporaryFile& temporary, std::string& why);

// Creates the temporary file for a new file at path: as createTemporaryFor,
// but beside path itself, whatever a link of that name points to.
bool createTemporaryBeside(const char* path, TemporaryFile& temporary, std::string& why);

// Closes the temporary file (once) and gives it the name path, which nothing
// may have: never replacing, never through a link. nameTaken when something
// has that name: the temporary file stays, whole, for another name. On any
// other failure it is removed and why holds the cause.
bool placeTemporaryAs(TemporaryFile& temporary, const char* path, bool& nameTaken, std::string& why);

// Closes the temporary file, gives it the permission bits an existing target
// has, and renames it over the target. On any failure it is removed, the
// target stays as it was, and why holds the cause.
bool replaceTargetWith(TemporaryFile& temporary, std::string& why);

// Closes and removes the temporary file, for a write that failed.
void discardTemporary(TemporaryFile& temporary);

// Replaces path with the bytes, whole or not at all; false, with the cause
// in why, when that fails.
bool writeWholeFile(const char* path, const void* bytes, std::size_t size, std::string& why);

// Creates path new with the bytes, appearing under its name only whole and
// never over anything that has it: nameTaken when something has, else the
// cause in why; nothing of the new file is left on failure.
bool writeNewWholeFile(const char* path, const void* bytes, std::size_t size, bool& nameTaken, std::string& why);

// Why the last write, flush or close of a file failed, in the system's words
// from errno (EIO when it gave none). On Windows the C library says "Invalid
// argument" for a write that stopped short with no error of the system's, as
// a full disk leaves it: that is said as "No space left on device".
std::string writeFailureText();

// Creates the folder path and the folders above it that are missing; false,
// with the system's cause in why, when one cannot be made or a file is in the
// way.
bool createFolders(const char* path, std::string& why);
