#include "forged_texture.h"

#include <cstring>

namespace {

constexpr std::uint32_t kPal8 = 0x2000;
constexpr std::uint32_t kPixelFormatMask = 0x0F00;
constexpr std::uint32_t k8888 = 0x0500;

bool isPager(const FontFace& face) { return face.drawsWidthOnly; }

// The entry nearest the colour, compared premultiplied by alpha so that every
// fully transparent entry is as good as another; the first of equals wins.
int nearestEntry(const std::vector<unsigned char>& palette, const unsigned char (&colour)[4]) {
    int best = 0;
    std::uint64_t bestDistance = ~0ull;
    for (int i = 0; i < 256; ++i) {
        const unsigned char* entry = &palette[4 * i];
        std::uint64_t distance = 0;
        for (int c = 0; c < 3; ++c) {
            const std::int64_t d = static_cast<std::int64_t>(colour[c]) * colour[3] - static_cast<std::int64_t>(entry[c]) * entry[3];
            distance += static_cast<std::uint64_t>(d * d);
        }
        const std::int64_t da = 255 * (static_cast<std::int64_t>(colour[3]) - entry[3]);
        distance += static_cast<std::uint64_t>(da * da);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void indexAlphas(ForgedTexture& texture) {
    texture.indexOfAlpha.assign(256, 0);
    if (!texture.palettised) return;
    const Ink ink = inkOf(*texture.face);
    for (int alpha = 0; alpha < 256; ++alpha) {
        const unsigned char colour[4] = {ink.r, ink.g, ink.b, static_cast<unsigned char>(alpha)};
        texture.indexOfAlpha[alpha] = nearestEntry(texture.palette, colour);
    }
}

}  // namespace

Ink inkOf(const FontFace& face) { return isPager(face) ? Ink{0, 0, 0} : Ink{255, 255, 255}; }

ForgedTexture newForgedTexture(const FontFace& face, int width, int height) {
    ForgedTexture texture{&face, width, height, true, std::vector<unsigned char>(1024, 0),
                          std::vector<unsigned char>(static_cast<std::size_t>(width) * height, 0), nullptr, false, {}};
    const Ink ink = inkOf(face);
    // BANK and HEADING: the ink at every alpha, entry i of alpha i. PAGER: clear, then the ink.
    for (int i = 0; i < 256; ++i) {
        unsigned char* entry = &texture.palette[4 * i];
        if (isPager(face) && i > 1) continue;
        entry[0] = ink.r;
        entry[1] = ink.g;
        entry[2] = ink.b;
        entry[3] = static_cast<unsigned char>(isPager(face) ? (i == 1 ? 255 : 0) : i);
    }
    indexAlphas(texture);
    return texture;
}

ForgedTexture forgedTextureOver(const FontFace& face, const Texture& base, const ByteSpan& baseFile) {
    ForgedTexture texture{&face, base.width, base.height, false, {}, {}, &base, false, {}};
    const std::size_t pixels = static_cast<std::size_t>(base.width) * base.height;
    texture.palettised = base.compression == 0 && (base.rasterFormat & kPal8) != 0 &&
                         (base.rasterFormat & kPixelFormatMask) == k8888 && base.depth == 8 &&
                         base.paletteBytes == 1024 && base.dataBytes >= pixels;
    if (texture.palettised) {
        texture.palette.assign(baseFile.data + base.paletteOffset, baseFile.data + base.paletteOffset + 1024);
        texture.pixels.assign(baseFile.data + base.dataOffset, baseFile.data + base.dataOffset + pixels);
    } else {
        texture.pixels = base.rgba;
    }
    indexAlphas(texture);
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
            if (texture.palettised) {
                texture.pixels[at] = static_cast<unsigned char>(texture.indexOfAlpha[alpha]);
            } else {
                unsigned char* pixel = &texture.pixels[4 * at];
                pixel[0] = ink.r;
                pixel[1] = ink.g;
                pixel[2] = ink.b;
                pixel[3] = alpha;
            }
        }
    }
    texture.redrawn = true;
}

// Over a base palette, painted cells show the base's old pixels here until finishTexture has run.
std::vector<unsigned char> rgbaOf(const ForgedTexture& texture) {
    if (!texture.palettised) return texture.pixels;
    std::vector<unsigned char> rgba(texture.pixels.size() * 4);
    for (std::size_t i = 0; i < texture.pixels.size(); ++i) {
        std::memcpy(&rgba[4 * i], &texture.palette[4 * texture.pixels[i]], 4);
    }
    return rgba;
}
