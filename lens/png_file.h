// PNG files of RGBA pixels, written whole or not at all.
#pragma once
#include <string>

// Writes width × height RGBA pixels (rows from the top) to path through a
// temporary file beside it; false, with no file left and the cause in why,
// when that fails.
bool writePngFile(const char* path, int width, int height, const unsigned char* rgba, std::string& why);
