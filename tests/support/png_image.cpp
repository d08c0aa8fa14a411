/*
 * Decodes PNG bytes with stb_image, whose implementation is compiled into this unit by the define
 * before its include, and copies the pixels into an Image that owns them.
 */
#include "png_image.h"

#include "scratch.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include "stb_image.h"
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace testsupport {

Image decodePng(const std::string& bytes) {
    Image image;
    int channels = 0;
    // Asking for 4 channels yields RGBA for grey or RGB files too, so at() can count on four bytes
    // per pixel.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                  static_cast<int>(bytes.size()), &image.width, &image.height, &channels, 4);
    if (pixels == nullptr) return image;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return image;
}

Image readPng(const std::string& path) { return decodePng(readFile(path)); }

}  // namespace testsupport
