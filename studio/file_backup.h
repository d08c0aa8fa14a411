// The copy a save keeps of the file it replaces.
#pragma once
#include <string>

// Keeps bytes, those a save is about to replace at path, as PATH.bak, or
// PATH.bak2, .bak3 … up to .bak999 when that exists: a backup is never
// overwritten, and appears under its name only whole (written once to a
// temporary file, then given the first free name). False, with why, when
// none can be written.
bool keepBackup(const std::string& path, const std::string& bytes, std::string& backup, std::string& why);
