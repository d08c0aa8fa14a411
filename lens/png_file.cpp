#include "png_file.h"

#include <cstdio>
#include <vector>

#include "file_access.h"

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

constexpr std::size_t kPngPathBytes = 4096;

void appendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

bool encodePng(int width, int height, const unsigned char* rgba, std::vector<unsigned char>& png) {
    png.clear();
    return stbi_write_png_to_func(appendBytes, &png, width, height, 4, rgba, width * 4) != 0;
}

bool writePngFile(const char* path, int width, int height, const unsigned char* rgba) {
    std::vector<unsigned char> png;
    if (!encodePng(width, height, rgba, png)) return false;
    char temporary[kPngPathBytes];
    if (!temporaryPathBeside(path, temporary, sizeof temporary)) return false;
    std::FILE* file = std::fopen(temporary, "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    const bool closed = std::fclose(file) == 0;
    if (written && closed && replaceFileWith(path, temporary)) return true;
    std::remove(temporary);
    return false;
}
