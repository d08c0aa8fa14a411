// PNG files of RGBA pixels, written whole or not at all.
#pragma once
#include <string>
#include <vector>

// The PNG filter of every row: "up", each byte less the one above it.
constexpr int kPngRowFilter = 2;

// The zlib level the filtered rows are deflated at: the first of zlib's
// thorough levels, whose files are smaller than stb_image_write's own at its
// level 8, at a sixth of its time.
constexpr int kPngDeflateLevel = 4;

// zlib's fastest level, for pictures that only cross a local connection and
// are drawn at once (Glyphstudio's previews): the same pixels, in half the
// time of kPngDeflateLevel on glyphs; storing them uncompressed would be
// slower still, as the bytes to copy grow tenfold.
constexpr int kPngQuickLevel = 1;

// The PNG file of width × height RGBA pixels (rows from the top) in png,
// its rows deflated at level.
bool encodePng(int width, int height, const unsigned char* rgba, std::vector<unsigned char>& png,
               int level = kPngDeflateLevel);

// Writes width × height RGBA pixels (rows from the top) to path through a
// temporary file beside it; false, with no file left and the cause in why,
// when that fails.
bool writePngFile(const char* path, int width, int height, const unsigned char* rgba, std::string& why);
