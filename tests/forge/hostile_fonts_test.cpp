// Fonts made to cost as much as they can: their work is bounded before it
// is done, and what is refused says why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forge_in_memory.h"
#include "ttf_builder.h"

namespace {

ByteSpan spanOf(const std::string& bytes) {
    return ByteSpan{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
}

}  // namespace

// A collection's faces are listed through one FreeType; one claiming more
// faces than FreeType can number is refused as such before any is opened.
TEST(HostileFonts, ACollectionOfMoreFacesThanFreeTypeNumbersIsRefused) {
    const std::string font = makeTtf(tinyFont());
    std::vector<ForgeFaceName> faces;
    std::string why;
    ASSERT_TRUE(listForgeFaces(spanOf(makeTtc(std::vector<std::string>(3000, font))), faces, why)) << why;
    EXPECT_EQ(faces.size(), 3000u);
    EXPECT_EQ(faces.back().index, 2999u);
    EXPECT_FALSE(listForgeFaces(spanOf(makeTtc(std::vector<std::string>(65537, font))), faces, why));
    EXPECT_EQ(why, "is a broken font file (it claims 65537 faces; a font file holds at most 65536)");
}
