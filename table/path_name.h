// A file's own name out of a path as the user typed it.
#pragma once
#include <string>

// What follows the last '/' or '\' of path (both separate folders on
// Windows); path itself when it has neither.
std::string baseNameOf(const std::string& path);
