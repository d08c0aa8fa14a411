#include "forged_texture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint32_t kPal8 = 0x2000;
constexpr std::uint32_t kPixelFormatMask = 0x0F00;
constexpr std::uint32_t k8888 = 0x0500;

bool isPager(const FontFace& face) { return face.drawsWidthOnly; }

bool isInk(const unsigned char* entry, const Ink& ink) { return entry[0] == ink.r && entry[1] == ink.g && entry[2] == ink.b; }

void setPixel(unsigned char* pixel, const Ink& ink, unsigned char alpha) {
    pixel[0] = ink.r;
    pixel[1] = ink.g;
    pixel[2] = ink.b;
    pixel[3] = alpha;
}

// Full coverage and none are kept exactly; every other level may take an
// entry this far off in alpha when the palette has too few to spare.
constexpr int kAlphaLeeway = 2;

bool mustBeExact(int alpha) { return alpha == 0 || alpha == 255; }

// The ink-coloured entry nearest in alpha to alpha, at most leeway off; -1 for none.
int nearestInkEntry(const std::vector<unsigned char>& palette, const Ink& ink, int alpha, int leeway) {
    int nearest = -1;
    int nearestDistance = leeway + 1;  // the first of equally near entries is kept
    for (int e = 0; e < 256; ++e) {
        if (!isInk(&palette[4 * e], ink)) continue;
        const int distance = std::abs(palette[4 * e + 3] - alpha);
        if (distance < nearestDistance) {
            nearest = e;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// The next entry that no pixel outside the redrawn cells uses, set to the
// ink at alpha; false when none is left.
bool takeFreeEntry(std::vector<unsigned char>& palette, bool (&used)[256], const Ink& ink, int alpha) {
    for (int e = 0; e < 256; ++e) {
        if (used[e]) continue;
        used[e] = true;
        setPixel(&palette[4 * e], ink, static_cast<unsigned char>(alpha));
        return true;
    }
    return false;
}

// The palette's entries for the alphas drawn, each of the ink's colour and
// its alpha the coverage's: exactly when the free entries allow, else within
// kAlphaLeeway (0 and 255 always exactly). False when even that does not fit.
bool entriesOfAlphas(ForgedTexture& texture, int (&entryOfAlpha)[256]) {
    const Ink ink = inkOf(*texture.face);
    bool drawn[256] = {};
    bool used[256] = {};
    for (std::size_t i = 0; i < texture.pixels.size(); ++i) {
        if (texture.drawnPixel[i]) drawn[texture.drawnAlpha[i]] = true;
        else used[texture.pixels[i]] = true;
    }
    std::vector<unsigned char> palette = texture.palette;
    // The base's own entries first, so that none of them is taken as free for another alpha.
    std::vector<int> unmatched;
    for (int alpha = 0; alpha < 256; ++alpha) {
        entryOfAlpha[alpha] = drawn[alpha] ? nearestInkEntry(palette, ink, alpha, 0) : -1;
        if (entryOfAlpha[alpha] >= 0) used[entryOfAlpha[alpha]] = true;
        else if (drawn[alpha]) unmatched.push_back(alpha);
    }
    int freeEntries = 0;
    for (bool u : used) freeEntries += u ? 0 : 1;
    if (static_cast<int>(unmatched.size()) <= freeEntries) {
        for (int alpha : unmatched) {
            takeFreeEntry(palette, used, ink, alpha);
            entryOfAlpha[alpha] = nearestInkEntry(palette, ink, alpha, 0);
        }
        texture.palette.swap(palette);
        return true;
    }
    // Too few entries for a level each: 0 and 255 get theirs, the other
    // levels share, each new entry kAlphaLeeway above the lowest level it serves.
    for (int alpha : unmatched) {
        if (mustBeExact(alpha) && !takeFreeEntry(palette, used, ink, alpha)) return false;
    }
    for (int alpha : unmatched) {
        if (mustBeExact(alpha) || nearestInkEntry(palette, ink, alpha, kAlphaLeeway) >= 0) continue;
        if (!takeFreeEntry(palette, used, ink, std::min(alpha + kAlphaLeeway, 254))) return false;
    }
    for (int alpha : unmatched) entryOfAlpha[alpha] = nearestInkEntry(palette, ink, alpha, mustBeExact(alpha) ? 0 : kAlphaLeeway);
    texture.palette.swap(palette);
    return true;
}

}  // namespace

Ink inkOf(const FontFace& face) { return isPager(face) ? Ink{0, 0, 0} : Ink{255, 255, 255}; }

ForgedTexture newForgedTexture(const FontFace& face, int width, int height) {
    ForgedTexture texture{&face, width, height, true, std::vector<unsigned char>(1024, 0),
                          std::vector<unsigned char>(static_cast<std::size_t>(width) * height, 0), nullptr, false, {}, {}};
    const Ink ink = inkOf(face);
    // BANK and HEADING: the ink at every alpha, entry i of alpha i. PAGER: clear, then the ink.
    for (int i = 0; i < 256; ++i) {
        if (isPager(face) && i > 1) continue;
        setPixel(&texture.palette[4 * i], ink, static_cast<unsigned char>(isPager(face) ? (i == 1 ? 255 : 0) : i));
    }
    return texture;
}

ForgedTexture forgedTextureOver(const FontFace& face, const Texture& base, const ByteSpan& baseFile) {
    ForgedTexture texture{&face, base.width, base.height, false, {}, {}, &base, false, {}, {}};
    const std::size_t pixels = static_cast<std::size_t>(base.width) * base.height;
    texture.palettised = base.compression == 0 && (base.rasterFormat & kPal8) != 0 &&
                         (base.rasterFormat & kPixelFormatMask) == k8888 && base.depth == 8 &&
                         base.paletteBytes == 1024 && base.dataBytes >= pixels;
    if (texture.palettised) {
        texture.palette.assign(baseFile.data + base.paletteOffset, baseFile.data + base.paletteOffset + 1024);
        texture.pixels.assign(baseFile.data + base.dataOffset, baseFile.data + base.dataOffset + pixels);
        texture.drawnAlpha.assign(pixels, 0);
        texture.drawnPixel.assign(pixels, false);
    } else {
        texture.pixels = base.rgba;
    }
    return texture;
}

void paintCell(ForgedTexture& texture, const CellRect& cell, const std::vector<unsigned char>& coverage) {
    const Ink ink = inkOf(*texture.face);
    const bool pager = isPager(*texture.face);
    for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < cell.width; ++x) {
            const unsigned char value = coverage[static_cast<std::size_t>(y) * cell.width + x];
            const unsigned char alpha = pager ? (value >= 128 ? 255 : 0) : value;
            const std::size_t at = static_cast<std::size_t>(cell.y + y) * texture.width + (cell.x + x);
            if (!texture.palettised) {
                setPixel(&texture.pixels[4 * at], ink, alpha);
            } else if (texture.base == nullptr) {
                texture.pixels[at] = pager ? (alpha != 0 ? 1 : 0) : alpha;
            } else {
                texture.drawnAlpha[at] = alpha;
                texture.drawnPixel[at] = true;
            }
        }
    }
    texture.redrawn = true;
}

void finishTexture(ForgedTexture& texture) {
    if (!texture.palettised || texture.base == nullptr || !texture.redrawn) return;
    int entryOfAlpha[256];
    if (entriesOfAlphas(texture, entryOfAlpha)) {
        for (std::size_t i = 0; i < texture.pixels.size(); ++i) {
            if (texture.drawnPixel[i]) texture.pixels[i] = static_cast<unsigned char>(entryOfAlpha[texture.drawnAlpha[i]]);
        }
        return;
    }
    // No entry of the ink's colour can be had: every pixel as R G B A.
    const Ink ink = inkOf(*texture.face);
    std::vector<unsigned char> rgba(texture.pixels.size() * 4);
    for (std::size_t i = 0; i < texture.pixels.size(); ++i) {
        if (texture.drawnPixel[i]) setPixel(&rgba[4 * i], ink, texture.drawnAlpha[i]);
        else std::memcpy(&rgba[4 * i], &texture.palette[4 * texture.pixels[i]], 4);
    }
    texture.pixels.swap(rgba);
    texture.palette.clear();
    texture.palettised = false;
    texture.paletteTooSmall = true;
}

std::vector<unsigned char> rgbaOf(const ForgedTexture& texture) {
    if (!texture.palettised) return texture.pixels;
    std::vector<unsigned char> rgba(texture.pixels.size() * 4);
    for (std::size_t i = 0; i < texture.pixels.size(); ++i) {
        std::memcpy(&rgba[4 * i], &texture.palette[4 * texture.pixels[i]], 4);
    }
    return rgba;
}
