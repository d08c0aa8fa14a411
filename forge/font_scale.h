// How large a font is drawn into a cell, and the widths that follow.
#pragma once
#include <cstdint>

struct FontMetrics {
    int ascender;    // font units above the baseline
    int descender;   // below it, negative
    int widestAdvance;  // among the characters drawn; 0 when none is drawn
};

// The largest scale (pixels per font unit) at which ascender to descender
// fits the cell's height less 2 pixels and the widest advance its width less 1.
float fittingScale(const FontMetrics& metrics, double cellWidth, double cellHeight);

// Where the baseline lies below the cell's top: 1 pixel plus the scaled ascender.
float baselineOf(const FontMetrics& metrics, float scale);

// The game's width of an advance: in 32nds of the cell's width, rounded, at most 32767.
std::uint16_t widthOfAdvance(int advance, float scale, double cellWidth);
