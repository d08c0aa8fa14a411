// PNG files read back into RGBA pixels, for the tests of the programs that write them.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    std::vector<unsigned> at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// The picture in the file; width 0 when it is none.
Image readPng(const std::string& path);

}  // namespace testsupport
