#include "screen_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The pixels a drawing may touch: [left, right) × [top, bottom).
struct Clip {
    int left, top, right, bottom;
};

struct Quad {
    double x0, y0, x1, y1;  // screen pixels
    double u0, v0, u1, v1;  // texture coordinates
};

// Where bilinear filtering takes its two texels along one axis, and the
// weight of the second: the coordinate c (0 … 1) at texel centres (i + 0.5) / size,
// the edges clamped.
struct Tap {
    int first, second;
    double weight;
};

// value within [low, high], low for NaN: a coordinate made of any double
// (a glyph billions of pixels away) becomes one an int holds.
double within(double value, double low, double high) {
    if (!(value >= low)) return low;
    return value > high ? high : value;
}

Tap tapOf(double c, int size) {
    const double t = within(c * size - 0.5, -1.0, static_cast<double>(size));
    const double floored = std::floor(t);
    const int i = static_cast<int>(floored);
    return Tap{std::min(std::max(i, 0), size - 1), std::min(std::max(i + 1, 0), size - 1), t - floored};
}

unsigned char byteOf(double value) {
    return static_cast<unsigned char>(std::min(255.0, std::max(0.0, std::floor(value + 0.5))));
}

void blendPixel(Canvas& canvas, int x, int y, const unsigned char source[4]) {
    unsigned char* target = &canvas.rgba[(static_cast<std::size_t>(y) * canvas.width + x) * 4];
    const unsigned alpha = source[3];
    for (int c = 0; c < 3; ++c) {
        target[c] = static_cast<unsigned char>((source[c] * alpha + target[c] * (255 - alpha) + 127) / 255);
    }
}

// The pixels whose centres lie in [from, to), clipped to 0 … size − 1.
void pixelSpan(double from, double to, int size, int& first, int& end) {
    const double last = static_cast<double>(size);
    first = static_cast<int>(within(std::ceil(within(from, -1.0, last + 1) - 0.5), 0.0, last));
    end = static_cast<int>(within(std::ceil(within(to, -1.0, last + 1) - 0.5), 0.0, last));
}

// The RGBA pixels a quad samples: a texture's, or a ground picture's.
struct Pixels {
    int width, height;
    const unsigned char* rgba;
};

// The quad's pixels, each the texture filtered bilinearly at its centre's
// texture coordinates, times colour; fragments of alpha 2 or less dropped.
void drawQuad(Canvas& canvas, const Pixels& texture, const Quad& quad, TextColour colour, const Clip& clip) {
    if (!(quad.x1 > quad.x0) || !(quad.y1 > quad.y0)) return;
    int left = 0, right = 0, top = 0, bottom = 0;
    pixelSpan(quad.x0, quad.x1, canvas.width, left, right);
    pixelSpan(quad.y0, quad.y1, canvas.height, top, bottom);
    left = std::max(left, clip.left);
    right = std::min(right, clip.right);
    top = std::max(top, clip.top);
    bottom = std::min(bottom, clip.bottom);
    if (left >= right || top >= bottom) return;
    const double tint[4] = {colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, colour.a / 255.0};
    std::vector<Tap> columns(static_cast<std::size_t>(right - left));
    for (int x = left; x < right; ++x) {
        const double u = quad.u0 + (x + 0.5 - quad.x0) / (quad.x1 - quad.x0) * (quad.u1 - quad.u0);
        columns[static_cast<std::size_t>(x - left)] = tapOf(u, texture.width);
    }
    const std::size_t stride = static_cast<std::size_t>(texture.width) * 4;
    for (int y = top; y < bottom; ++y) {
        const double v = quad.v0 + (y + 0.5 - quad.y0) / (quad.y1 - quad.y0) * (quad.v1 - quad.v0);
        const Tap row = tapOf(v, texture.height);
        const unsigned char* upper = texture.rgba + static_cast<std::size_t>(row.first) * stride;
        const unsigned char* lower = texture.rgba + static_cast<std::size_t>(row.second) * stride;
        for (int x = left; x < right; ++x) {
            const Tap& column = columns[static_cast<std::size_t>(x - left)];
            const unsigned char* p00 = upper + static_cast<std::size_t>(column.first) * 4;
            const unsigned char* p10 = upper + static_cast<std::size_t>(column.second) * 4;
            const unsigned char* p01 = lower + static_cast<std::size_t>(column.first) * 4;
            const unsigned char* p11 = lower + static_cast<std::size_t>(column.second) * 4;
            if ((p00[3] | p10[3] | p01[3] | p11[3]) == 0) continue;  // alpha 0 wherever it filters
            unsigned char fragment[4];
            for (int c = 0; c < 4; ++c) {
                const double upperValue = p00[c] + (p10[c] - p00[c]) * column.weight;
                const double lowerValue = p01[c] + (p11[c] - p01[c]) * column.weight;
                fragment[c] = byteOf((upperValue + (lowerValue - upperValue) * row.weight) * tint[c]);
            }
            if (fragment[3] <= kDroppedAlpha) continue;
            blendPixel(canvas, x, y, fragment);
        }
    }
}

void fillRect(Canvas& canvas, double x0, double y0, double x1, double y1, TextColour colour) {
    int left = 0, right = 0, top = 0, bottom = 0;
    pixelSpan(x0, x1, canvas.width, left, right);
    pixelSpan(y0, y1, canvas.height, top, bottom);
    const unsigned char source[4] = {colour.r, colour.g, colour.b, colour.a};
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) blendPixel(canvas, x, y, source);
    }
}

}  // namespace

PixelSize pixelSizeOf(int width, int height) { return PixelSize{kDesignWidth / width, kDesignHeight / height}; }

void fillGround(Canvas& canvas, int width, int height, TextColour colour) {
    canvas.width = width;
    canvas.height = height;
    canvas.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    const unsigned char pixel[4] = {colour.r, colour.g, colour.b, 255};
    for (std::size_t i = 0; i < canvas.rgba.size(); i += 4) std::memcpy(&canvas.rgba[i], pixel, 4);
}

void fillGroundPicture(Canvas& canvas, int width, int height, const Canvas& picture) {
    fillGround(canvas, width, height, kStreetGround);
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4) {
        return;
    }
    const Quad whole{0, 0, static_cast<double>(width), static_cast<double>(height), 0, 0, 1, 1};
    drawQuad(canvas, Pixels{picture.width, picture.height, picture.rgba.data()}, whole, TextColour{255, 255, 255, 255},
             Clip{0, 0, width, height});
}

void drawTextLayout(const TextLayout& layout, const TextStyle& style, const PropTable& table, const Texture& texture,
                    Canvas& canvas) {
    const double sx = canvas.width / kDesignWidth;
    const double sy = canvas.height / kDesignHeight;
    // Text in a panel (the pager's) shows only inside it, as through the pager's window.
    Clip clip{0, 0, canvas.width, canvas.height};
    if (style.panel.on) {
        fillRect(canvas, style.panel.left * sx, style.panel.top * sy, style.panel.right * sx, style.panel.bottom * sy,
                 style.panel.colour);
        pixelSpan(style.panel.left * sx, style.panel.right * sx, canvas.width, clip.left, clip.right);
        pixelSpan(style.panel.top * sy, style.panel.bottom * sy, canvas.height, clip.top, clip.bottom);
    }
    if (layout.hasBox) {
        fillRect(canvas, layout.box[0] * sx, layout.box[1] * sy, layout.box[2] * sx, layout.box[3] * sy,
                 style.backgroundColour);
    }
    if (texture.width == 0 || texture.height == 0 || texture.rgba.size() < static_cast<std::size_t>(texture.width) * texture.height * 4 ||
        style.font < 0 || style.font >= kFontCount) {
        return;
    }
    const Pixels pixels{texture.width, texture.height, texture.rgba.data()};
    const FontFace& face = kFontFaces[style.font];
    const bool pager = face.drawsWidthOnly;
    const double shadow = pager ? 0 : style.shadowPx;
    for (const LaidLine& line : layout.lines) {
        for (const LaidGlyph& glyph : line.glyphs) {
            if (!hasTableSlot(glyph.code)) continue;
            Quad quad{glyph.x * sx, glyph.y * sy, (glyph.x + glyph.w) * sx, (glyph.y + glyph.h) * sy, 0, 0, 0, 0};
            // The game's cull compares y with the screen's width, not its height.
            if (quad.x0 <= 0 || quad.x0 > canvas.width || quad.y0 <= 0 || quad.y0 > canvas.width) continue;
            const int index = glyph.code - 32;
            const double column = index % kCellsPerRow;
            const double row = index / kCellsPerRow;
            quad.u0 = column / kCellsPerRow;
            if (pager) {
                const double width = widthOfCode(glyph.code, style, table);
                quad.u1 = (column + width / 32) / kCellsPerRow;
                quad.v0 = row / face.rowsPerTexture;
                quad.v1 = (row + 1) / face.rowsPerTexture;
            } else {
                quad.u1 = (column + 1) / kCellsPerRow - 0.001;
                quad.v0 = row / face.rowsPerTexture;
                quad.v1 = (row + 1) / face.rowsPerTexture - 0.002;
            }
            if (shadow != 0) {
                Quad shadowQuad = quad;
                shadowQuad.x0 += shadow;
                shadowQuad.x1 += shadow;
                shadowQuad.y0 += shadow;
                shadowQuad.y1 += shadow;
                drawQuad(canvas, pixels, shadowQuad, style.shadowColour, clip);
            }
            drawQuad(canvas, pixels, quad, glyph.colour, clip);
        }
    }
}

bool parseScreenSize(const char* text, int& width, int& height) {
    char* end = nullptr;
    if (*text < '0' || *text > '9') return false;
    const long w = std::strtol(text, &end, 10);
    if (*end != 'x' && *end != 'X') return false;
    const char* rest = end + 1;
    if (*rest < '0' || *rest > '9') return false;
    const long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || w < 1 || h < 1 || w > kLargestScreenSide || h > kLargestScreenSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool parseGroundColour(const char* text, TextColour& colour) {
    colour = TextColour{0, 0, 0, 255};
    if (text[0] == '#') {
        if (std::strlen(text) != 7) return false;
        unsigned char* parts[3] = {&colour.r, &colour.g, &colour.b};
        for (int i = 0; i < 3; ++i) {
            int value = 0;
            for (int d = 0; d < 2; ++d) {
                const char c = text[1 + 2 * i + d];
                const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                if (digit < 0) return false;
                value = value * 16 + digit;
            }
            *parts[i] = static_cast<unsigned char>(value);
        }
        return true;
    }
    // The screen is opaque: a colour has no alpha to give.
    unsigned char* parts[3] = {&colour.r, &colour.g, &colour.b};
    const char* p = text;
    for (int count = 0; count < 3; ++count) {
        if (*p < '0' || *p > '9') return false;
        char* end = nullptr;
        const long value = std::strtol(p, &end, 10);
        if (value > 255 || end - p > 3) return false;
        *parts[count] = static_cast<unsigned char>(value);
        p = end;
        if (count < 2 && *p++ != ',') return false;
    }
    return *p == '\0';
}
