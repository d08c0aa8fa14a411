#include "font_scale.h"

#include <algorithm>
#include <cmath>

float fittingScale(const FontMetrics& metrics, double cellWidth, double cellHeight) {
    double scale = (cellHeight - 2.0) / (metrics.ascender - metrics.descender);
    if (metrics.widestAdvance > 0) scale = std::min(scale, (cellWidth - 1.0) / metrics.widestAdvance);
    scale = std::max(scale, 0.0);
    // Drawn in float: never a hair larger than what fits.
    float drawn = static_cast<float>(scale);
    if (static_cast<double>(drawn) > scale) drawn = std::nextafter(drawn, 0.0f);
    return drawn;
}

float baselineOf(const FontMetrics& metrics, float scale) { return 1.0f + metrics.ascender * scale; }

std::uint16_t widthOfAdvance(int advance, float scale, double cellWidth) {
    const double width = std::floor(advance * static_cast<double>(scale) * 32.0 / cellWidth + 0.5);
    return static_cast<std::uint16_t>(std::min(std::max(width, 0.0), 32767.0));
}
