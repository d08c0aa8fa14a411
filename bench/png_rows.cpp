// png_rows DICTIONARY: for each texture of the dictionary, the PNG file's size
// with stb_image_write's own deflate and with zlib, and the time zlib alone
// takes to deflate the same filtered rows at Glyphlens's level (the least any
// PNG writer needs) beside the time of the whole PNG encoding; median of five.
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "median_time.h"
#include "png_bench.h"
#include "png_file.h"
#include "txd_reader.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: png_rows DICTIONARY\n");
        return 2;
    }
    DictionaryFile dictionary;
    TextureDictionary textures;
    std::string why;
    if (!openTextureDictionary(argv[1], dictionary, textures, why)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], why.c_str());
        return 1;
    }
    std::printf("filter \"up\", zlib level %d\n", kPngDeflateLevel);
    std::printf("%-10s %11s %11s %13s %13s\n", "texture", "stb bytes", "zlib bytes", "zlib alone ms", "encoding ms");
    std::size_t stbTotal = 0, zlibTotal = 0;
    double aloneTotal = 0, encodingTotal = 0;
    for (Texture& texture : textures) {
        if (!decodeTextureOf(dictionary.bytes, texture, why)) {
            std::fprintf(stderr, "%s: %s\n", argv[1], why.c_str());
            return 1;
        }
        const std::size_t stbBytes = pngSizeWithStbDeflate(texture.width, texture.height, texture.rgba.data());
        std::vector<unsigned char> png;
        const double encoding = medianMilliseconds(5, [&] { encodePng(texture.width, texture.height, texture.rgba.data(), png); });
        const std::vector<unsigned char> rows = filteredRowsOf(texture.width, texture.height, texture.rgba.data());
        std::vector<unsigned char> deflated(compressBound(static_cast<uLong>(rows.size())));
        const double alone = medianMilliseconds(5, [&] {
            uLongf size = static_cast<uLongf>(deflated.size());
            compress2(deflated.data(), &size, rows.data(), static_cast<uLong>(rows.size()), kPngDeflateLevel);
        });
        std::printf("%-10s %11zu %11zu %13.1f %13.1f\n", texture.name, stbBytes, png.size(), alone, encoding);
        stbTotal += stbBytes;
        zlibTotal += png.size();
        aloneTotal += alone;
        encodingTotal += encoding;
        std::vector<unsigned char>().swap(texture.rgba);
    }
    std::printf("%-10s %11zu %11zu %13.1f %13.1f\n", "all", stbTotal, zlibTotal, aloneTotal, encodingTotal);
    return 0;
}
