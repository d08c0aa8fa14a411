// How large a font is drawn into a cell, where its baseline lies and the
// widths that follow: all in integers, from exact fractions, rounded half up.
#pragma once
#include <cstdint>

// A cell of a texture, as exact fractions: width = texture width / 16,
// height = texture height × 10 / rows10 (rows10 the rows a texture holds, in tenths).
struct CellSize {
    std::int64_t textureWidth;
    std::int64_t textureHeight;
    std::int64_t rows10;
};

// What the measured characters of a font reach, in font units.
struct FontExtent {
    long unitsPerEm;
    long ascender;    // the larger of the font's ascender and the highest point
    long descender;   // the lower of its descender and the lowest point
    long widestSpan;  // from min(0, leftmost point) to max(advance, rightmost point); 0 when none
};

// Pixels per em in 64ths: the largest at which ascender to descender fits the
// cell's height less 2 pixels and the widest span its width less 1; at least 1.
std::int32_t fittingPpem64(const FontExtent& extent, const CellSize& cell);

// Pixels below the cell's top: 1 + round(ascender × ppem64 / (64 × upem)).
int baselineOf(const FontExtent& extent, std::int32_t ppem64);

// The game's width of an advance (font units) drawn shift pixels to the right:
// round(32 × (advance × ppem64 / (64 × upem) + shift) / cell width), 0 to 32767.
std::uint16_t widthOfAdvance(long advance, int shift, std::int32_t ppem64, long unitsPerEm, const CellSize& cell);
