#include "glyph_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "stb_truetype.h"

namespace {

// The largest canvas a glyph is drawn on before its cell is cut out.
constexpr int kLargestCanvas = 4096;
constexpr float kFlatness = 0.35f;  // pixels, as stb_truetype's own bitmaps use

struct Bounds {
    float left, top, right, bottom;
    void take(float x, float y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

}  // namespace

bool drawGlyph(const FontFile& font, std::uint16_t glyph, const CellDrawing& cell, std::vector<unsigned char>& coverage,
               bool& cutOff, std::string& why) {
    coverage.assign(static_cast<std::size_t>(cell.width) * cell.height, 0);
    cutOff = false;
    stbtt_fontinfo info;
    if (stbtt_InitFont(&info, font.bytes.data, 0) == 0) {
        why = "the rasterizer does not take the font";
        return false;
    }
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(&info, glyph, &vertices);
    if (count <= 0) {
        stbtt_FreeShape(&info, vertices);
        return true;
    }
    // A canvas that holds the cell and every point of the glyph, so that the
    // rasterizer never clips and the ink outside the cell can be seen.
    Bounds bounds{0.0f, 0.0f, static_cast<float>(cell.width), static_cast<float>(cell.height)};
    for (int i = 0; i < count; ++i) {
        const stbtt_vertex& v = vertices[i];
        bounds.take(v.x * cell.scale, cell.baseline - v.y * cell.scale);
        if (v.type == STBTT_vcurve || v.type == STBTT_vcubic) bounds.take(v.cx * cell.scale, cell.baseline - v.cy * cell.scale);
        if (v.type == STBTT_vcubic) bounds.take(v.cx1 * cell.scale, cell.baseline - v.cy1 * cell.scale);
    }
    const int left = static_cast<int>(std::floor(bounds.left)) - 1;
    const int top = static_cast<int>(std::floor(bounds.top)) - 1;
    const int right = static_cast<int>(std::ceil(bounds.right)) + 1;
    const int bottom = static_cast<int>(std::ceil(bounds.bottom)) + 1;
    if (right - left > kLargestCanvas || bottom - top > kLargestCanvas) {
        stbtt_FreeShape(&info, vertices);
        char text[120];
        std::snprintf(text, sizeof text, "glyph %u is too large to draw at %g pixels a unit", glyph, cell.scale);
        why = text;
        return false;
    }
    std::vector<unsigned char> canvas(static_cast<std::size_t>(right - left) * (bottom - top), 0);
    stbtt__bitmap bitmap{right - left, bottom - top, right - left, canvas.data()};
    stbtt_Rasterize(&bitmap, kFlatness, vertices, count, cell.scale, cell.scale, 0.0f, cell.baseline, left, top, 1,
                    nullptr);
    stbtt_FreeShape(&info, vertices);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const unsigned char value = canvas[static_cast<std::size_t>(y - top) * bitmap.w + (x - left)];
            if (x >= 0 && x < cell.width && y >= 0 && y < cell.height) {
                coverage[static_cast<std::size_t>(y) * cell.width + x] = value;
            } else if (value >= cell.inkFrom && value > 0) {
                cutOff = true;
            }
        }
    }
    return true;
}
