// stb_image_write as it comes, with its own deflate: the PNG files Glyphlens
// wrote before it used zlib.
#include "png_bench.h"

#include "stb_image_write_here.h"

std::size_t pngSizeWithStbDeflate(int width, int height, const unsigned char* rgba) {
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(rgba, width * 4, width, height, 4, &length);
    if (png == nullptr) return 0;
    STBIW_FREE(png);
    return static_cast<std::size_t>(length);
}
