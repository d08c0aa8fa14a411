#include "width_suggest.h"

namespace {

constexpr unsigned kOpaque = 128;
constexpr long kLargestWidth = 32767;

// The rightmost column of the cell holding an opaque pixel, or -1.
int rightmostOpaqueColumn(const Texture& texture, const CellRect& cell) {
    for (int column = cell.width - 1; column >= 0; --column) {
        for (int row = 0; row < cell.height; ++row) {
            const std::size_t at =
                (static_cast<std::size_t>(cell.y + row) * texture.width + static_cast<std::size_t>(cell.x + column)) * 4;
            if (texture.rgba[at + 3] >= kOpaque) return column;
        }
    }
    return -1;
}

}  // namespace

int suggestWidths(const FontFace& face, const Texture& texture, int gap, FontProps& font) {
    int changed = 0;
    for (int index = 1; index < kPropCount; ++index) {
        const CellRect cell = cellOf(face, texture, index);
        if (cell.width == 0) continue;
        const int column = rightmostOpaqueColumn(texture, cell);
        if (column < 0) continue;
        // ceil((column + 1) × 32 / (width / 16)), in integers: a cell is 1/16 of the texture's width.
        const long units = ((column + 1L) * 32 * 16 + texture.width - 1) / texture.width;
        long width = units + gap;
        if (width < 0) width = 0;
        if (width > kLargestWidth) width = kLargestWidth;
        const auto value = static_cast<std::uint16_t>(width);
        changed += font.prop[index] != value;
        font.prop[index] = value;
    }
    return changed;
}
