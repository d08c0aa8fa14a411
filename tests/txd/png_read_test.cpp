// PNG pictures read for a preview's ground: what Glyphlens writes reads back
// pixel for pixel, the other sample layouts too, and damaged files are refused.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "png_file.h"
#include "png_read.h"

namespace {

void put32(std::string& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

void chunk(std::string& png, const char* type, const std::string& body) {
    put32(png, static_cast<std::uint32_t>(body.size()));
    const std::string typed = std::string(type, 4) + body;
    png += typed;
    put32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// A PNG of width × height, 8 bits, of colourType, its rows (filter byte
// included) as given, with an optional palette and transparency.
std::string makePng(int width, int height, int colourType, const std::string& rows, const std::string& palette = "",
                    const std::string& transparency = "") {
    std::string png = "\x89PNG\r\n\x1A\n";
    std::string header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header += std::string{8, static_cast<char>(colourType), 0, 0, 0};
    chunk(png, "IHDR", header);
    if (!palette.empty()) chunk(png, "PLTE", palette);
    if (!transparency.empty()) chunk(png, "tRNS", transparency);
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf size = packed.size();
    compress(packed.data(), &size, reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()));
    chunk(png, "IDAT", std::string(packed.begin(), packed.begin() + static_cast<long>(size)));
    chunk(png, "IEND", "");
    return png;
}

bool decode(const std::string& bytes, Canvas& image, std::string& why) {
    return decodePng(ByteSpan{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, image, why);
}

}  // namespace

TEST(PngRead, WhatGlyphlensWritesReadsBackPixelForPixel) {
    std::vector<unsigned char> rgba(7 * 5 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>(i * 37 + 11);
    std::vector<unsigned char> png;
    ASSERT_TRUE(encodePng(7, 5, rgba.data(), png));
    Canvas image{};
    std::string why;
    ASSERT_TRUE(decodePng(ByteSpan{png.data(), png.size()}, image, why)) << why;
    EXPECT_EQ(image.width, 7);
    EXPECT_EQ(image.height, 5);
    EXPECT_EQ(image.rgba, rgba);
}

TEST(PngRead, GreyPaletteAndEveryFilterAreRead) {
    struct Case {
        const char* what;
        std::string png;
        std::vector<unsigned char> rgba;
    };
    const Case cases[] = {
        // Two rows of two grey pixels: "sub" adds the left byte, "average" half of left and above.
        {"grey, filters sub and average", makePng(2, 2, 0, std::string("\x01\x10\x05\x03\x08\x0A", 6)),
         {16, 16, 16, 255, 21, 21, 21, 255, 16, 16, 16, 255, 28, 28, 28, 255}},
        // "paeth" on the second row of one pixel: no left neighbour, so each byte is predicted from above.
        {"grey and alpha, filter paeth", makePng(1, 2, 4, std::string("\x00\x0A\x14\x04\x02\x01", 6)),
         {10, 10, 10, 20, 12, 12, 12, 21}},
        {"RGB, filter up", makePng(1, 2, 2, std::string("\x00\x01\x02\x03\x02\x01\x01\x01", 8)),
         {1, 2, 3, 255, 2, 3, 4, 255}},
        {"a palette with transparency", makePng(2, 1, 3, std::string("\x00\x01\x00", 3), std::string("\x0A\x0B\x0C\x14\x15\x16", 6),
                                              std::string("\x80", 1)),
         {20, 21, 22, 255, 10, 11, 12, 128}},
    };
    for (const Case& c : cases) {
        Canvas image{};
        std::string why;
        ASSERT_TRUE(decode(c.png, image, why)) << c.what << ": " << why;
        EXPECT_EQ(image.rgba, c.rgba) << c.what;
    }
}

TEST(PngRead, DamagedOrUnreadPicturesAreRefused) {
    const std::string good = makePng(2, 2, 2, std::string(14, '\0'));
    std::string sixteenBit = good;
    sixteenBit[24] = 16;
    std::string interlaced = good;
    interlaced[28] = 1;
    std::string wide = makePng(9000, 1, 0, std::string(9001, '\0'));
    const std::pair<const char*, std::string> cases[] = {
        {"no signature", "GIF89a"},
        {"cut in the header", good.substr(0, 20)},
        {"cut in the pixels", good.substr(0, good.size() - 20)},
        {"16 bits", sixteenBit},
        {"interlaced", interlaced},
        {"wider than 8192", wide},
        {"rows shorter than the picture", makePng(2, 2, 2, std::string(13, '\0'))},
        {"a filter 5", makePng(1, 1, 0, std::string("\x05\x00", 2))},
        {"a palette picture without one", makePng(1, 1, 3, std::string(2, '\0'))},
    };
    for (const auto& c : cases) {
        Canvas image{};
        std::string why;
        EXPECT_FALSE(decode(c.second, image, why)) << c.first;
        EXPECT_FALSE(why.empty()) << c.first;
    }
}
