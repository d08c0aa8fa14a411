// Files the page adds beside the user's (an uploaded font, a backup of the
// dictionary): created new, never over anything that has the name.
#pragma once
#include <cstddef>
#include <string>

// Creates path new and exclusive (never through a link) with the bytes. False
// when it cannot: nameTaken when something of that name exists, else the
// cause in why, and nothing of the new file is left.
bool writeNewFile(const char* path, const void* bytes, std::size_t size, bool& nameTaken, std::string& why);

// Keeps bytes, those a save is about to replace at path, as PATH.bak, or
// PATH.bak2, .bak3 … up to .bak999 when that exists: a backup is never
// overwritten. False, with why, when none can be written.
bool keepBackup(const std::string& path, const std::string& bytes, std::string& backup, std::string& why);
