// The font table the substitute games carry: plausible widths that differ
// from font to font and from build to build.
#pragma once
#include <cstdint>

constexpr std::uint16_t substituteTableValue(int build, int font, int position) {
    // position 192 is the font's unprop
    if (position == 192) return static_cast<std::uint16_t>(20 + 2 * font + build);
    if (position >= 145) return 0;
    return static_cast<std::uint16_t>(6 + (position * 7 + font * 3 + build) % 17);
}
