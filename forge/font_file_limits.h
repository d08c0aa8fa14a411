// What a font file may be and how a variable font's instance is named: the
// drawing's input and FreeType's opening share these.
#pragma once
#include <cstdint>
#include <string>

// Larger font files are no real fonts (the largest CJK collections are about 40 MB).
constexpr std::uint64_t kLargestFontFile = 64ull << 20;

// A variable font's axis set to a value: `wght` at 700 is {"wght", 700 << 16}.
struct ForgeAxis {
    std::string tag;      // four characters
    std::int32_t value;  // 16.16 fixed point
};
