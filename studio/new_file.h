// Files the page adds beside the user's (an uploaded font, a backup of the
// dictionary): created new, never over anything that has the name.
#pragma once
#include <cstddef>
#include <string>

// Creates path new and exclusive (never through a link) with the bytes. False
// when it cannot: nameTaken when something of that name exists, else the
// cause in why, and nothing of the new file is left.
bool writeNewFile(const char* path, const void* bytes, std::size_t size, bool& nameTaken, std::string& why);
