// The PNG figures: stb_image_write's own deflate, and the rows it filters.
#pragma once
#include <cstddef>
#include <vector>

// The size of the PNG file stb_image_write makes with its own deflate (level 8).
std::size_t pngSizeWithStbDeflate(int width, int height, const unsigned char* rgba);

// The filtered rows of the PNG file of the pixels, before they are deflated.
std::vector<unsigned char> filteredRowsOf(int width, int height, const unsigned char* rgba);
