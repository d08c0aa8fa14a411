/*
 * Tests the PE reader on small 32-bit executables assembled in memory. One two-section file is the
 * sound base: the first test translates addresses through it, the second overwrites one header
 * field at a time, and the third cuts it short at each length. Every variant goes through one
 * helper that keeps the bytes, the parsed image and the outcome together, and a refusal has to
 * come with an error text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pe_builder.h"
#include "pe_image.h"

using namespace testsupport;

namespace {

// The reader sees the file through a span of exactly its bytes.
struct ParsedPe {
    std::vector<unsigned char> bytes;
    ByteSpan span;
    PeImage image;
    std::string error;
    bool parsed;
};

// The result lives on the heap and is not moved on return, so the span's pointer into bytes holds
// as long as the caller keeps it. An empty file gives a span of size 0 whose pointer may be null.
std::unique_ptr<ParsedPe> parse(const std::string& file) {
    auto pe = std::make_unique<ParsedPe>();
    pe->bytes.assign(file.begin(), file.end());
    pe->span = ByteSpan{pe->bytes.data(), pe->bytes.size()};
    pe->parsed = parsePeImage(fileBytesOf(pe->span), pe->image, pe->error);
    return pe;
}

std::string twoSectionPe() {
    return makePeFile({{".text", 0x1000, 0x300, std::string(0x300, 'T')},
                       {".data", 0x5000, 0x2000, std::string(0x500, 'D')}});
}

void put32(std::string& file, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

TEST(PeImage, TranslatesAddressesThroughTheSectionTable) {
    const auto pe = parse(twoSectionPe());
    ASSERT_TRUE(pe->parsed) << pe->error;
    const PeImage& image = pe->image;
    EXPECT_EQ(image.imageBase, 0x400000u);
    ASSERT_EQ(image.sectionCount, 2u);
    EXPECT_STREQ(image.sections[1].name, ".data");

    // Headers 0x200, .text 0x400 in the file (0x300 padded), .data from 0x600.
    std::uint32_t offset = 0;
    // 0x401000 less the base 0x400000 is .text's start, hence file offset 0x200; 0x405010 lies
    // 0x10 into .data, hence 0x600 + 0x10.
    EXPECT_TRUE(fileOffsetOfAddress(image, 0x401000, 4, offset));
    EXPECT_EQ(offset, 0x200u);
    EXPECT_TRUE(fileOffsetOfAddress(image, 0x405010, 4, offset));
    EXPECT_EQ(offset, 0x610u);

    // The straddling row starts on good bytes and fails on its last two, 0x405600 and 0x405601. In
    // the last row a 32-bit end would wrap: 0xFFFFFFFF + 1158 gives 1157.
    struct {
        const char* what;
        std::uint32_t address;
        std::uint32_t length;
    } outside[] = {
        {"below the image base", 0x3FFFFF, 1},
        {"in the headers' gap", 0x402000, 1},
        {"past .text's size in memory", 0x401300, 1},  // the file pads it to 0x400
        {"in .data's uninitialised tail", 0x405600, 1},
        {"straddling the end of .data's file bytes", 0x4055FE, 4},
        {"at the top of the address space", 0xFFFFFFFF, 1158},
    };
    for (const auto& c : outside) EXPECT_FALSE(fileOffsetOfAddress(image, c.address, c.length, offset)) << c.what;
}

TEST(PeImage, RefusesHostileHeadersWithAReason) {
    struct Corruption {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        int bytes;
        const char* reason;
    };
    const std::size_t coff = kPeHeaderAt + 4;
    const std::size_t optional = coff + 20;
    const std::size_t sections = optional + 224;
    // 0xBF0 lies inside the 0xC00-byte file but leaves 16 bytes, fewer than the 24 of signature
    // and COFF header. 90 sections pass the limit on their number, yet their headers take 90 * 40
    // = 3600 bytes, more than the whole file's 3072. .text moved to 0xFFFFFF00 would end past 2^32
    // with its 0x300 bytes.
    const Corruption corruptions[] = {
        {"no MZ", 0, 'X', 1, "no MZ header"},
        {"PE header beyond the file", 0x3C, 0xFFFFFFF0, 4, "PE header lies outside"},
        {"PE header at the very end", 0x3C, 0xBF0, 4, "PE header lies outside"},
        {"no PE signature", kPeHeaderAt, 'N', 1, "no PE signature"},
        {"64-bit machine", coff, 0x8664, 2, "not a 32-bit x86"},
        {"no sections", coff + 2, 0, 2, "number of sections"},
        {"too many sections", coff + 2, 0xFFFF, 2, "number of sections"},
        {"optional header too small", coff + 16, 8, 2, "optional header"},
        {"optional header beyond the file", coff + 16, 0xFFFF, 2, "optional header"},
        {"PE32+ optional header", optional, 0x20B, 2, "not a PE32"},
        {"section table beyond the file", coff + 2, 90, 2, "section table runs past"},
        {"raw data beyond the file", sections + 40 + 20, 0x7FFFFFF0, 4, "runs past the end"},
        {"raw size beyond the file", sections + 40 + 16, 0xFFFFFFFF, 4, "runs past the end"},
        {"section beyond 4 GiB", sections + 12, 0xFFFFFF00, 4, "beyond 4 GiB"},
    };
    for (const auto& c : corruptions) {
        std::string file = twoSectionPe();
        if (c.bytes == 1) file[c.at] = static_cast<char>(c.value);
        else if (c.bytes == 2) {
            file[c.at] = static_cast<char>(c.value & 0xFF);
            file[c.at + 1] = static_cast<char>(c.value >> 8);
        } else {
            put32(file, c.at, c.value);
        }
        const auto pe = parse(file);
        EXPECT_FALSE(pe->parsed) << c.what;
        // The reason shows that the intended check refused the file, not another one that happened
        // to fail first.
        EXPECT_NE(pe->error.find(c.reason), std::string::npos) << c.what << ": " << pe->error;
    }
}

TEST(PeImage, EveryTruncationIsRefusedWithoutReadingPastTheEnd) {
    const std::string file = twoSectionPe();
    for (std::size_t length = 0; length < file.size(); ++length) {
        // Each prefix is copied into a buffer of its own size, so a read past it shows under the sanitizers.
        const auto pe = parse(file.substr(0, length));
        // Even the longest prefix, one byte short, must be refused, because .data's raw range then
        // ends past the file.
        EXPECT_FALSE(pe->parsed) << length;
        EXPECT_FALSE(pe->error.empty()) << length;
    }
}
