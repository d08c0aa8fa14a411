// PNG files the programs write, decoded for the tests to compare pixels.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // R G B A, rows from the top
    std::vector<unsigned> at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// The pixels of the PNG file's bytes; an empty image when they are no PNG.
Image decodePng(const std::string& bytes);

// The same for the file at path.
Image readPng(const std::string& path);

}  // namespace testsupport
