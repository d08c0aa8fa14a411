// Writes the tests' tiny TrueType font to the file named, as a fuzzing seed;
// with `long`, its glyph offsets in 32 bits.
#include <cstdio>

#include "ttf_builder.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "long")) {
        std::fprintf(stderr, "usage: make_tiny_font FILE.ttf [long]\n");
        return 2;
    }
    TtfFont font = tinyFont();
    font.longOffsets = argc == 3;
    const std::string bytes = makeTtf(font);
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) return 1;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}
