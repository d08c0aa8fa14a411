// The texture dictionary reader on any bytes: it reads nothing outside the
// file, and its pixels come from the file's bytes alone. The input is read
// twice, each time from a buffer that continues past the file's end with other
// bytes: the results agree, so nothing beyond the end went into them.
#include "fuzz_support.h"
#include "txd_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TextureDictionary first;
    TextureDictionary second;
    if (!readTwicePadded(data, size, readTextureDictionary, first, second)) return 0;
    if (first.size() != second.size()) propertyFailed("the bytes past the end changed the textures");
    for (std::size_t i = 0; i < first.size(); ++i) {
        const Texture& texture = first[i];
        if (texture.rgba != second[i].rgba) propertyFailed("pixels from past the end of the file");
        if (texture.rgba.size() != static_cast<std::size_t>(texture.width) * texture.height * 4) {
            propertyFailed("pixels that do not fill the texture");
        }
        if (texture.dataOffset + texture.dataBytes > size || texture.paletteOffset + texture.paletteBytes > size) {
            propertyFailed("pixel data outside the file");
        }
    }
    return 0;
}
