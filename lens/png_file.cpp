#include "png_file.h"

#include <cstdio>
#include <vector>

#include "whole_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include "stb_image_write.h"
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

void appendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

bool writePngFile(const char* path, int width, int height, const unsigned char* rgba, std::string& why) {
    std::vector<unsigned char> png;
    if (stbi_write_png_to_func(appendBytes, &png, width, height, 4, rgba, width * 4) == 0) {
        why = "the picture cannot be encoded";
        return false;
    }
    return writeWholeFile(path, png.data(), png.size(), why);
}
