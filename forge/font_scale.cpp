/*
 * Converts font units to pixels in 64-bit integers. The fitting size is the lower of a height
 * bound and a width bound, each rounded down so that rounding cannot push a glyph past its cell.
 * Baseline and widths are then derived from the chosen size.
 */
#include "font_scale.h"

#include <algorithm>

namespace {

constexpr std::int64_t kLargestPpem64 = 64 * 4096;

std::int64_t floorQuotient(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t q = numerator / denominator;
    // C++ division truncates toward zero, so an inexact negative quotient is one too high: -7 / 2
    // gives -3, stepped down to -4.
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --q;
    return q;
}

// round(numerator / denominator), half up, for a positive denominator.
std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    return floorQuotient(2 * numerator + denominator, 2 * denominator);
}

}  // namespace

std::int32_t fittingPpem64(const FontExtent& extent, const CellSize& cell) {
    // 64 × (10 H / rows10 − 2) × upem / (asc − desc)
    std::int64_t best = kLargestPpem64;
    const std::int64_t height = extent.ascender - extent.descender;
    if (height > 0) {
        // With texture height 512, rows10 100, and both the em and the height 1000 units: 64 ×
        // 4920 / 100 = 3148.8, kept as 3148 (49.19 pixels in a 51.2-pixel cell).
        best = std::min(best, floorQuotient(64 * (10 * cell.textureHeight - 2 * cell.rows10) * extent.unitsPerEm,
                                            cell.rows10 * height));
    }
    // 64 × (W / 16 − 1) × upem / span
    if (extent.widestSpan > 0) {
        best = std::min(best, floorQuotient(64 * (cell.textureWidth - 16) * extent.unitsPerEm, 16 * extent.widestSpan));
    }
    return static_cast<std::int32_t>(std::max<std::int64_t>(best, 1));
}

int baselineOf(const FontExtent& extent, std::int32_t ppem64) {
    return static_cast<int>(1 + roundedQuotient(static_cast<std::int64_t>(extent.ascender) * ppem64, 64 * extent.unitsPerEm));
}

std::uint16_t widthOfAdvance(long advance, int shift, std::int32_t ppem64, long unitsPerEm, const CellSize& cell) {
    // 32 × 16 × (advance × ppem64 + shift × 64 × upem) / (64 × upem × W)
    const std::int64_t numerator = 512 * (static_cast<std::int64_t>(advance) * ppem64 + static_cast<std::int64_t>(shift) * 64 * unitsPerEm);
    const std::int64_t width = roundedQuotient(numerator, 64 * unitsPerEm * cell.textureWidth);
    // Clamped before the cast, which would otherwise wrap.
    return static_cast<std::uint16_t>(std::min<std::int64_t>(std::max<std::int64_t>(width, 0), 32767));
}
