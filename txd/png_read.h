// PNG pictures read into RGBA, for a preview's ground: 8 bits a sample,
// grey, grey and alpha, RGB, RGBA or a palette, not interlaced. Every length
// is checked against the bytes.
#pragma once
#include <string>

#include "file_bytes.h"
#include "canvas.h"

// Larger pictures are refused.
constexpr int kLargestPictureSide = 8192;

// False, with what is wrong in why, for bytes that are no such PNG.
bool decodePng(const ByteSpan& bytes, Canvas& image, std::string& why);

// The PNG file at path (at most 256 MiB).
bool readPngFile(const char* path, Canvas& image, std::string& why);
