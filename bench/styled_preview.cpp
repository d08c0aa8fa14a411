// styled_preview DICTIONARY TABLE GXT KEY: a text drawn on a 1920 x 1080
// screen in the subtitle style, in the process as Glyphstudio draws it: the
// drawing (ground, layout, glyphs) and the PNG at the quick level Glyphstudio
// sends; median of eleven, in milliseconds.
#include <cstdio>
#include <string>
#include <vector>

#include "gxt_reader.h"
#include "median_time.h"
#include "png_file.h"
#include "prop_text_reader.h"
#include "styled_preview.h"
#include "txd_reader.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: styled_preview DICTIONARY TABLE GXT KEY\n");
        return 2;
    }
    DictionaryFile dictionary;
    TextureDictionary textures;
    PropTable table{};
    GxtText text;
    std::string why;
    if (!openTextureDictionary(argv[1], dictionary, textures, why) || !readPropTextInto(argv[2], table, why) ||
        !readGxtFile(argv[3], text, why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    Texture* texture = findTexture(textures, "font2");
    const GxtEntry* entry = findGxtEntry(text, argv[4]);
    if (texture == nullptr || entry == nullptr || !decodeTextureOf(dictionary.bytes, *texture, why)) return 1;
    StyledPreviewRequest request{&textures, &table, *builtInStyle("subtitle"), entry->codes, 1920, 1080,
                                 kStreetGround, nullptr};
    Canvas canvas{};
    const double drawing = medianMilliseconds(11, [&] { renderStyledPreview(request, canvas, why); });
    std::vector<unsigned char> png;
    const double encoding = medianMilliseconds(11, [&] { encodePng(canvas.width, canvas.height, canvas.rgba.data(), png, kPngQuickLevel); });
    std::printf("%.1f %.1f %zu\n", drawing, encoding, png.size());
    return 0;
}
