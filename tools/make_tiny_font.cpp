// Writes the tests' tiny TrueType font to the file named, as a fuzzing seed;
// with `long`, its glyph offsets in 32 bits; with `collection`, a collection
// of both.
#include <cstdio>

#include "ttf_builder.h"

int main(int argc, char** argv) {
    const std::string kind = argc == 3 ? argv[2] : "";
    if (argc < 2 || argc > 3 || (argc == 3 && kind != "long" && kind != "collection")) {
        std::fprintf(stderr, "usage: make_tiny_font FILE [long|collection]\n");
        return 2;
    }
    TtfFont font = tinyFont();
    const std::string withShortOffsets = makeTtf(font);
    font.longOffsets = true;
    const std::string withLongOffsets = makeTtf(font);
    const std::string bytes = kind == "collection" ? makeTtc({withShortOffsets, withLongOffsets})
                              : kind == "long"     ? withLongOffsets
                                                   : withShortOffsets;
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) return 1;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}
