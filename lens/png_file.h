// PNG files of RGBA pixels, written whole or not at all.
#pragma once
#include <vector>

// The PNG file of width × height RGBA pixels (rows from the top), in memory.
bool encodePng(int width, int height, const unsigned char* rgba, std::vector<unsigned char>& png);

// Writes width × height RGBA pixels (rows from the top) to path through a
// temporary file beside it; false, with no file left, when that fails.
bool writePngFile(const char* path, int width, int height, const unsigned char* rgba);
