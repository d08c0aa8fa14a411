// Writes the tests' tiny TrueType font to the file named, as a fuzzing seed.
#include <cstdio>

#include "ttf_builder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_tiny_font FILE.ttf\n");
        return 2;
    }
    const std::string bytes = makeTtf(tinyFont());
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) return 1;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}
