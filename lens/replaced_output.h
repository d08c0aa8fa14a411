// A command's output file written whole through a temporary file; an
// existing one is replaced only when asked to, its bytes kept as FILE.bak.
#pragma once
#include <string>

// True when written. False after one [Error] line: the file exists and
// replace is false, or the backup or the file cannot be written (the file
// then stays as it was).
bool writeCommandOutput(const std::string& path, const std::string& bytes, bool replace);
