#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

const std::string& fuzzFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/glyph-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) propertyFailed("cannot make a fuzz folder");
        return std::string(pattern);
    }();
    return folder;
}

void writeFuzzFile(const char* name, const std::uint8_t* data, std::size_t size) {
    fuzzFolder();
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr) propertyFailed("cannot write the input file");
    if (size > 0 && std::fwrite(data, 1, size, file) != size) propertyFailed("cannot write the input file");
    std::fclose(file);
}

void propertyFailed(const char* what) {
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

std::vector<unsigned char> paddedCopy(const std::uint8_t* data, std::size_t size, unsigned char padding) {
    std::vector<unsigned char> buffer(size + 4096, padding);
    if (size > 0) std::memcpy(buffer.data(), data, size);
    return buffer;
}
