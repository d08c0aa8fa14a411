// The texture dictionary reader on small dictionaries the tests build: one
// texture of each pixel format and compression, and files cut short or with
// sizes that do not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "txd_builder.h"
#include "txd_reader.h"

namespace {

struct Decoded {
    bool read;
    std::string why;
    TextureDictionary textures;
};

Decoded decode(const std::string& file) {
    // A buffer of exactly the file's size, so a read past it shows under the sanitizers.
    const std::vector<unsigned char> bytes(file.begin(), file.end());
    Decoded result{};
    result.read = readTextureDictionary(ByteSpan{bytes.data(), bytes.size()}, result.textures, result.why);
    return result;
}

std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (int value : values) text += static_cast<char>(value);
    return text;
}

TxdTexture raw(std::uint32_t format, int width, int height, std::uint8_t compression, const std::string& data,
               const std::string& palette = "") {
    return TxdTexture{"font2", "font2_mask", format, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height), 32, compression, palette, data};
}

using Rgba = std::vector<unsigned>;

// The pixels of the first texture, as R G B A quadruples.
Rgba pixelsOf(const Decoded& decoded) {
    Rgba pixels;
    if (decoded.textures.empty()) return pixels;
    for (unsigned char byte : decoded.textures[0].rgba) pixels.push_back(byte);
    return pixels;
}

struct FormatCase {
    const char* what;
    TxdTexture texture;
    Rgba expected;  // all pixels
    const char* formatName;
};

}  // namespace

TEST(TxdReader, DecodesEveryPixelFormat) {
    const std::string palette8 = [] {
        std::string entries(1024, '\0');
        entries.replace(0, 8, bytes({10, 20, 30, 40, 250, 240, 230, 220}));
        entries.replace(1020, 4, bytes({1, 2, 3, 4}));
        return entries;
    }();
    const std::string palette4 = [] {
        std::string entries(128, '\0');
        entries.replace(4, 4, bytes({9, 8, 7, 6}));
        entries.replace(60, 4, bytes({255, 0, 128, 255}));
        return entries;
    }();
    const FormatCase cases[] = {
        {"8888 stored B G R A", raw(0x500, 2, 1, 0, bytes({1, 2, 3, 4, 50, 60, 70, 80})), {3, 2, 1, 4, 70, 60, 50, 80}, "8888"},
        {"888 stored B G R, unused", raw(0x600, 1, 1, 0, bytes({1, 2, 3, 99})), {3, 2, 1, 255}, "888"},
        {"1555", raw(0x100, 2, 1, 0, bytes({0x1F, 0x80, 0xE0, 0x03})), {0, 0, 255, 255, 0, 255, 0, 0}, "1555"},
        {"555 has no alpha", raw(0xA00, 1, 1, 0, bytes({0x00, 0x7C})), {255, 0, 0, 255}, "555"},
        {"565", raw(0x200, 2, 1, 0, bytes({0x00, 0xF8, 0xE0, 0x07})), {255, 0, 0, 255, 0, 255, 0, 255}, "565"},
        {"565, a 5-bit step", raw(0x200, 1, 1, 0, bytes({0x01, 0x00})), {0, 0, 8, 255}, "565"},
        {"4444", raw(0x300, 1, 1, 0, bytes({0x21, 0x43})), {51, 34, 17, 68}, "4444"},
        {"LUM8", raw(0x400, 2, 1, 0, bytes({0, 200})), {0, 0, 0, 255, 200, 200, 200, 255}, "LUM8"},
        {"PAL8", raw(0x2500, 3, 1, 0, bytes({1, 0, 255}), palette8),
         {250, 240, 230, 220, 10, 20, 30, 40, 1, 2, 3, 4}, "PAL8 (8888)"},
        {"PAL4, low nibble first", raw(0x4500, 3, 1, 0, bytes({0xF1, 0x01}), palette4),
         {9, 8, 7, 6, 255, 0, 128, 255, 9, 8, 7, 6}, "PAL4 (8888)"},
        // DXT1 with c0 > c1: colours 2 and 3 interpolate; indices 0, 1, 2, 3 in the first row.
        {"DXT1, four colours", raw(0x200, 4, 1, 1, bytes({0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0})),
         {255, 0, 0, 255, 0, 0, 255, 255, 170, 0, 85, 255, 85, 0, 170, 255}, "DXT1"},
        // c0 <= c1: colour 2 is the mean, colour 3 transparent black.
        {"DXT1, three colours and transparency", raw(0x200, 4, 1, 1, bytes({0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0})),
         {0, 0, 255, 255, 255, 0, 0, 255, 127, 0, 127, 255, 0, 0, 0, 0}, "DXT1"},
        {"DXT3, explicit alpha", raw(0x300, 2, 1, 3, bytes({0xF0, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x07, 0, 0, 0x00, 0, 0, 0})),
         {0, 255, 0, 0, 0, 255, 0, 255}, "DXT3"},
        // DXT5 with a0 > a1: index 2 is (6 a0 + a1) / 7.
        {"DXT5, interpolated alpha",
         raw(0x300, 2, 1, 5, bytes({210, 0, 0x10, 0, 0, 0, 0, 0, 0xE0, 0x07, 0, 0, 0, 0, 0, 0})),
         {0, 255, 0, 210, 0, 255, 0, 180}, "DXT5"},
        // a0 <= a1: index 6 is 0, index 7 is 255.
        {"DXT5, the two fixed alphas",
         raw(0x300, 2, 1, 5, bytes({10, 20, 0x3E, 0, 0, 0, 0, 0, 0xE0, 0x07, 0, 0, 0, 0, 0, 0})),
         {0, 255, 0, 0, 0, 255, 0, 255}, "DXT5"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded decoded = decode(makeTxd({c.texture}));
        ASSERT_TRUE(decoded.read) << decoded.why;
        ASSERT_EQ(decoded.textures.size(), 1u);
        EXPECT_STREQ(decoded.textures[0].name, "font2");
        EXPECT_STREQ(decoded.textures[0].maskName, "font2_mask");
        EXPECT_EQ(pixelsOf(decoded), c.expected);
        EXPECT_EQ(pixelFormatName(decoded.textures[0]), c.formatName);
    }
}

TEST(TxdReader, DxtBlocksCoverImagesThatAreNoMultipleOfFour) {
    // 5 × 5: four blocks; the second column and row of blocks give one pixel each.
    std::string blocks;
    for (int block = 0; block < 4; ++block) {
        const int green = block * 16;
        blocks += bytes({(green << 5) & 0xFF, (green << 5) >> 8, 0, 0, 0, 0, 0, 0});
    }
    const Decoded decoded = decode(makeTxd({raw(0x200, 5, 5, 1, blocks)}));
    ASSERT_TRUE(decoded.read) << decoded.why;
    const auto& rgba = decoded.textures[0].rgba;
    ASSERT_EQ(rgba.size(), 5u * 5u * 4u);
    const auto greenAt = [&](int x, int y) { return static_cast<unsigned>(rgba[(y * 5 + x) * 4 + 1]); };
    EXPECT_EQ(greenAt(0, 0), 0u);
    EXPECT_EQ(greenAt(4, 0), (16u * 255 + 31) / 63);
    EXPECT_EQ(greenAt(0, 4), (32u * 255 + 31) / 63);
    EXPECT_EQ(greenAt(4, 4), (48u * 255 + 31) / 63);
}

TEST(TxdReader, FindsTexturesWithoutRegardToCase) {
    const Decoded decoded = decode(makeTxd({texture8888("FONT2", 1, 1, {1, 2, 3, 4}), texture8888("Pager", 1, 1, {5, 6, 7, 8})}));
    ASSERT_TRUE(decoded.read) << decoded.why;
    ASSERT_NE(findTexture(decoded.textures, "font2"), nullptr);
    EXPECT_EQ(findTexture(decoded.textures, "pager")->rgba[0], 5);
    EXPECT_EQ(findTexture(decoded.textures, "font1"), nullptr);
    EXPECT_EQ(findTexture(decoded.textures, "font"), nullptr);
}

TEST(TxdReader, RefusesWhatItCannotReadWithAReason) {
    const std::string good = makeTxd({raw(0x500, 2, 2, 0, std::string(16, '\x7F'))});
    auto patched = [&](std::size_t at, std::string value) { return std::string(good).replace(at, value.size(), value); };
    // Offsets: dictionary header 0, its struct chunk 12, the count at 24, the
    // texture chunk 28, its struct chunk 40, the texture struct from 52.
    const struct {
        const char* what;
        std::string file;
        const char* reason;
    } cases[] = {
        {"no dictionary", "plain text, no chunks at all", "not a texture dictionary"},
        {"dictionary larger than the file", patched(4, bytes({0xFF, 0xFF, 0, 0})), "runs past its end"},
        {"more textures than it holds", patched(24, bytes({2, 0})), "names 2 textures but holds only 1"},
        {"texture chunk larger than the dictionary", patched(32, bytes({0xFF, 0xFF, 0, 0})), "runs past its end"},
        {"platform 9", patched(52, bytes({9, 0, 0, 0})), "platform 9 (Direct3D 9)"},
        {"platform 5", patched(52, bytes({5, 0, 0, 0})), "platform 5"},
        {"no width", patched(52 + 80, bytes({0, 0})), "width or height 0"},
        {"no level", patched(52 + 85, bytes({0})), "no mipmap level"},
        {"unknown pixel format", patched(52 + 72, bytes({0, 0x07, 0, 0})), "pixel format 0x700 is not supported"},
        {"unknown compression", patched(52 + 87, bytes({2})), "compression 2 is not supported"},
        {"pixel data larger than the texture", patched(52 + 88, bytes({0xFF, 0, 0, 0})), "runs past the end of the texture"},
        {"pixel data too short for its size", patched(52 + 88, bytes({15, 0, 0, 0})), "holds 15 bytes, the format needs 16"},
        {"larger than its data", patched(52 + 80, bytes({3, 0})), "needs 24"},
        {"a palette cut short", patched(52 + 72, bytes({0, 0x25, 0, 0})), "palette is cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded decoded = decode(c.file);
        EXPECT_FALSE(decoded.read);
        EXPECT_NE(decoded.why.find(c.reason), std::string::npos) << decoded.why;
    }
}

TEST(TxdReader, EveryTruncationIsRefused) {
    const std::string file = makeTxd({raw(0x2500, 4, 4, 0, std::string(16, '\1'), std::string(1024, '\2')),
                                       raw(0x200, 8, 4, 5, std::string(32, '\3'))});
    ASSERT_TRUE(decode(file).read);
    for (std::size_t length = 0; length < file.size(); ++length) {
        const Decoded decoded = decode(file.substr(0, length));
        EXPECT_FALSE(decoded.read) << length;
        EXPECT_FALSE(decoded.why.empty()) << length;
    }
}

TEST(TxdReader, AllocatesNoMoreThanTheFileJustifies) {
    // 65535 × 65535 pixels of DXT1 would be 16 GB decoded; the file holds 8 bytes of data.
    const Decoded decoded = decode(makeTxd({raw(0x200, 65535, 65535, 1, std::string(8, '\0'))}));
    EXPECT_FALSE(decoded.read);
    EXPECT_NE(decoded.why.find("the format needs"), std::string::npos) << decoded.why;
}

namespace {

// A file read through FileBytes that notes every range read from it.
struct WatchedFile {
    ByteSpan span;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reads;  // [begin, end)
};

bool readWatched(const void* context, std::uint64_t offset, unsigned char* bytes, std::size_t length) {
    auto* file = static_cast<WatchedFile*>(const_cast<void*>(context));
    file->reads.emplace_back(offset, offset + length);
    const FileBytes inner = fileBytesOf(file->span);
    return inner.read(inner.context, offset, bytes, length);
}

bool overlaps(const std::pair<std::uint64_t, std::uint64_t>& read, std::uint64_t begin, std::uint64_t end) {
    return read.first < end && begin < read.second;
}

}  // namespace

TEST(TxdReader, ListsWithoutDecodingAndDecodesOneTextureFromItsOwnBytes) {
    std::vector<unsigned char> first(64 * 64 * 4, 10);
    std::vector<unsigned char> second(64 * 64 * 4, 20);
    const std::string bytes = makeTxd({texture8888("font2", 64, 64, first), texture8888("extra", 64, 64, second),
                                       texture8888("font1", 64, 64, first)});
    const std::vector<unsigned char> data(bytes.begin(), bytes.end());
    WatchedFile watched{ByteSpan{data.data(), data.size()}, {}};
    const FileBytes file{readWatched, &watched, data.size()};
    TextureDictionary textures;
    std::string why;
    ASSERT_TRUE(listTextureDictionary(file, textures, why)) << why;
    ASSERT_EQ(textures.size(), 3u);
    for (const Texture& texture : textures) {
        EXPECT_TRUE(texture.rgba.empty()) << texture.name;
        for (const auto& read : watched.reads) {
            EXPECT_FALSE(overlaps(read, texture.dataOffset, texture.dataOffset + texture.dataBytes)) << texture.name;
        }
    }
    watched.reads.clear();
    Texture& extra = textures[1];
    ASSERT_TRUE(decodeTextureOf(file, extra, why)) << why;
    EXPECT_EQ(extra.rgba, second);
    EXPECT_TRUE(textures[0].rgba.empty());
    for (const auto& read : watched.reads) {
        EXPECT_GE(read.first, extra.paletteOffset);
        EXPECT_LE(read.second, extra.dataOffset + extra.dataBytes);
    }
}
