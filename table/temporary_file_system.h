// The system calls behind whole_file.h, one file per platform.
#pragma once
#include <cstdio>
#include <string>

// The file path names once symbolic links at its end are followed (also a
// link to a file that does not exist yet); path itself when it is no link.
// False, with the system's reason in why, for links in a loop or a link that
// cannot be read.
bool destinationOfLinks(const char* path, std::string& destination, std::string& why);

// Creates path new and exclusive, never through a link, and opens it for
// writing in binary mode. nullptr when that fails: nameTaken when something
// of that name exists, else the cause in why.
std::FILE* createNewFile(const char* path, bool& nameTaken, std::string& why);

// Gives the open file the permission bits of target when target exists.
bool keepPermissionsOf(const char* target, std::FILE* file, std::string& why);

// Renames from over to in one step; the cause in why when it fails.
bool renameOver(const char* to, const char* from, std::string& why);

// Renames from to the name to, which nothing may have: never replaces, never
// follows a link. nameTaken when something has that name, else the cause in
// why; from stays as it was on any failure.
bool renameWithoutReplacing(const char* to, const char* from, bool& nameTaken, std::string& why);

// Makes one folder; true also when a folder of that name exists.
bool makeFolder(const char* path, std::string& why);
