#include "png_file.h"

#include <cstdlib>
#include <vector>

#include <zlib.h>

#include "whole_file.h"

namespace {

// stb_image_write filters the rows; zlib deflates them, several times
// faster than stb's own deflate and into smaller files. stb's choice of a
// filter for each row costs more than the deflate; one filter for all rows
// costs a tenth of it, and "up" suits glyph sheets, whose rows repeat.
unsigned char* deflateRows(unsigned char* rows, int length, int* deflatedLength, int level) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* deflated = static_cast<unsigned char*>(std::malloc(size));  // stb frees it with free()
    if (deflated == nullptr) return nullptr;
    if (compress2(deflated, &size, rows, static_cast<uLong>(length), level) != Z_OK) {
        std::free(deflated);
        return nullptr;
    }
    *deflatedLength = static_cast<int>(size);
    return deflated;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS deflateRows
#define STBIW_CRC32(bytes, length) static_cast<unsigned int>(crc32(0, bytes, static_cast<uInt>(length)))
#include "stb_image_write_here.h"

namespace {

void appendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

bool encodePng(int width, int height, const unsigned char* rgba, std::vector<unsigned char>& png, int level) {
    png.clear();
    stbi_write_force_png_filter = kPngRowFilter;
    stbi_write_png_compression_level = level;  // stb hands it to deflateRows
    return stbi_write_png_to_func(appendBytes, &png, width, height, 4, rgba, width * 4) != 0;
}

bool writePngFile(const char* path, int width, int height, const unsigned char* rgba, std::string& why) {
    std::vector<unsigned char> png;
    if (!encodePng(width, height, rgba, png)) {
        why = "the picture cannot be encoded";
        return false;
    }
    return writeWholeFile(path, png.data(), png.size(), why);
}
