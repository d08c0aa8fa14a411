#include "texture_decode.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kPal8 = 0x2000;
constexpr std::uint32_t kPal4 = 0x4000;

struct PixelFormat {
    std::uint32_t code;  // rasterFormat & 0x0F00
    const char* name;
    unsigned bytesPerPixel;
};

// The uncompressed formats, one row each.
constexpr PixelFormat kPixelFormats[] = {
    {0x100, "1555", 2}, {0x200, "565", 2}, {0x300, "4444", 2}, {0x400, "LUM8", 1},
    {0x500, "8888", 4}, {0x600, "888", 4}, {0xA00, "555", 2},
};

const PixelFormat* pixelFormat(std::uint32_t rasterFormat) {
    for (const PixelFormat& format : kPixelFormats) {
        if (format.code == (rasterFormat & 0x0F00)) return &format;
    }
    return nullptr;
}

unsigned char expand5(unsigned v) { return static_cast<unsigned char>((v * 255 + 15) / 31); }
unsigned char expand6(unsigned v) { return static_cast<unsigned char>((v * 255 + 31) / 63); }
unsigned char expand4(unsigned v) { return static_cast<unsigned char>(v * 17); }

void put(unsigned char* pixel, unsigned r, unsigned g, unsigned b, unsigned a) {
    pixel[0] = static_cast<unsigned char>(r);
    pixel[1] = static_cast<unsigned char>(g);
    pixel[2] = static_cast<unsigned char>(b);
    pixel[3] = static_cast<unsigned char>(a);
}

void decodePixel(std::uint32_t code, const unsigned char* in, unsigned char* out) {
    const unsigned v = in[0] | (code == 0x400 || code == 0x500 || code == 0x600 ? 0u : in[1] << 8);
    switch (code) {
        case 0x100: put(out, expand5((v >> 10) & 31), expand5((v >> 5) & 31), expand5(v & 31), (v >> 15) * 255); break;
        case 0xA00: put(out, expand5((v >> 10) & 31), expand5((v >> 5) & 31), expand5(v & 31), 255); break;
        case 0x200: put(out, expand5(v >> 11), expand6((v >> 5) & 63), expand5(v & 31), 255); break;
        case 0x300: put(out, expand4((v >> 8) & 15), expand4((v >> 4) & 15), expand4(v & 15), expand4(v >> 12)); break;
        case 0x400: put(out, in[0], in[0], in[0], 255); break;
        case 0x500: put(out, in[2], in[1], in[0], in[3]); break;  // stored B G R A
        case 0x600: put(out, in[2], in[1], in[0], 255); break;    // stored B G R, unused
        default: put(out, 0, 0, 0, 0); break;
    }
}

bool tooShort(std::string& problem, std::uint64_t needed, std::uint64_t has) {
    char text[96];
    std::snprintf(text, sizeof text, "its pixel data holds %llu bytes, the format needs %llu",
                  static_cast<unsigned long long>(has), static_cast<unsigned long long>(needed));
    problem = text;
    return false;
}

// The four colours of a DXT colour block; with punchThrough (DXT1, c0 <= c1)
// colour 3 is transparent black.
void blockColours(const unsigned char* block, bool dxt1, unsigned char (&colours)[4][4]) {
    const unsigned c0 = block[0] | (block[1] << 8);
    const unsigned c1 = block[2] | (block[3] << 8);
    put(colours[0], expand5(c0 >> 11), expand6((c0 >> 5) & 63), expand5(c0 & 31), 255);
    put(colours[1], expand5(c1 >> 11), expand6((c1 >> 5) & 63), expand5(c1 & 31), 255);
    const bool fourColours = !dxt1 || c0 > c1;
    for (int channel = 0; channel < 3; ++channel) {
        const unsigned a = colours[0][channel];
        const unsigned b = colours[1][channel];
        colours[2][channel] = static_cast<unsigned char>(fourColours ? (2 * a + b) / 3 : (a + b) / 2);
        colours[3][channel] = static_cast<unsigned char>(fourColours ? (a + 2 * b) / 3 : 0);
    }
    colours[2][3] = 255;
    colours[3][3] = fourColours ? 255 : 0;
}

// The sixteen alpha values of a DXT5 alpha block.
void dxt5Alphas(const unsigned char* block, unsigned (&alphas)[16]) {
    const unsigned a0 = block[0];
    const unsigned a1 = block[1];
    unsigned values[8] = {a0, a1};
    for (unsigned i = 2; i < 8; ++i) {
        if (a0 > a1) values[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
        else if (i < 6) values[i] = ((6 - i) * a0 + (i - 1) * a1) / 5;
        else values[i] = i == 6 ? 0 : 255;
    }
    std::uint64_t bits = 0;
    for (int i = 5; i >= 0; --i) bits = (bits << 8) | block[2 + i];
    for (int i = 0; i < 16; ++i) alphas[i] = values[(bits >> (3 * i)) & 7];
}

unsigned dxtBlocksOf(unsigned side) { return (side + 3u) / 4u; }
unsigned dxtBlockBytesOf(const Texture& texture) { return texture.compression == 1 ? 8 : 16; }

void decodeDxt(const unsigned char* data, Texture& texture) {
    const unsigned blocksWide = dxtBlocksOf(texture.width);
    const unsigned blocksHigh = dxtBlocksOf(texture.height);
    const unsigned blockBytes = dxtBlockBytesOf(texture);
    texture.rgba.assign(static_cast<std::size_t>(texture.width) * texture.height * 4, 0);
    for (unsigned by = 0; by < blocksHigh; ++by) {
        for (unsigned bx = 0; bx < blocksWide; ++bx) {
            const unsigned char* block = data + (static_cast<std::uint64_t>(by) * blocksWide + bx) * blockBytes;
            unsigned alphas[16];
            for (unsigned& alpha : alphas) alpha = 255;
            if (texture.compression == 3) {
                for (int i = 0; i < 16; ++i) alphas[i] = expand4((block[i / 2] >> (4 * (i % 2))) & 15);
            } else if (texture.compression == 5) {
                dxt5Alphas(block, alphas);
            }
            const unsigned char* colourBlock = texture.compression == 1 ? block : block + 8;
            unsigned char colours[4][4];
            blockColours(colourBlock, texture.compression == 1, colours);
            const std::uint32_t indices = static_cast<std::uint32_t>(colourBlock[4]) | (colourBlock[5] << 8) |
                                          (colourBlock[6] << 16) | (static_cast<std::uint32_t>(colourBlock[7]) << 24);
            for (unsigned i = 0; i < 16; ++i) {
                const unsigned x = bx * 4 + i % 4;
                const unsigned y = by * 4 + i / 4;
                if (x >= texture.width || y >= texture.height) continue;
                const unsigned char* colour = colours[(indices >> (2 * i)) & 3];
                unsigned char* out = &texture.rgba[(static_cast<std::size_t>(y) * texture.width + x) * 4];
                put(out, colour[0], colour[1], colour[2], texture.compression == 1 ? colour[3] : alphas[i]);
            }
        }
    }
}

bool isPalettised(const Texture& texture) { return (texture.rasterFormat & (kPal8 | kPal4)) != 0; }

void decodePalettised(const unsigned char* palette, const unsigned char* data, Texture& texture) {
    const bool pal4 = (texture.rasterFormat & kPal4) != 0;
    const std::uint64_t pixels = static_cast<std::uint64_t>(texture.width) * texture.height;
    texture.rgba.assign(static_cast<std::size_t>(pixels) * 4, 0);
    for (std::uint64_t i = 0; i < pixels; ++i) {
        // PAL4: two pixels a byte, the low nibble first; its palette stores 32 entries, 16 used.
        const unsigned index = pal4 ? (data[i / 2] >> (4 * (i % 2))) & 15 : data[i];
        const unsigned char* entry = palette + 4 * index;  // R G B A
        put(&texture.rgba[i * 4], entry[0], entry[1], entry[2], entry[3]);
    }
}

// The bytes the full-size level takes in texture's format; false, with what
// is wrong in problem, for a format this reader does not decode.
bool pixelBytesOf(const Texture& texture, std::uint64_t& needed, std::string& problem) {
    const std::uint64_t pixels = static_cast<std::uint64_t>(texture.width) * texture.height;
    if (texture.compression == 1 || texture.compression == 3 || texture.compression == 5) {
        needed = static_cast<std::uint64_t>(dxtBlocksOf(texture.width)) * dxtBlocksOf(texture.height) *
                 dxtBlockBytesOf(texture);
        return true;
    }
    if (texture.compression != 0) {
        problem = "compression " + std::to_string(texture.compression) + " is not supported (only DXT1, DXT3, DXT5)";
        return false;
    }
    if (isPalettised(texture)) {
        needed = (texture.rasterFormat & kPal4) != 0 ? (pixels + 1) / 2 : pixels;
        return true;
    }
    const PixelFormat* format = pixelFormat(texture.rasterFormat);
    if (format == nullptr) {
        problem = "its pixel format " + pixelFormatOf(texture.rasterFormat) + " is not supported";
        return false;
    }
    needed = pixels * format->bytesPerPixel;
    return true;
}

}  // namespace

bool textureDataFits(const Texture& texture, std::string& problem) {
    std::uint64_t needed = 0;
    if (!pixelBytesOf(texture, needed, problem)) return false;
    if (texture.dataBytes < needed) return tooShort(problem, needed, texture.dataBytes);
    return true;
}

bool decodeTexture(const unsigned char* palette, const unsigned char* data, Texture& texture, std::string& problem) {
    if (!textureDataFits(texture, problem)) return false;
    if (texture.compression != 0) {
        decodeDxt(data, texture);
    } else if (isPalettised(texture)) {
        decodePalettised(palette, data, texture);
    } else {
        const PixelFormat* format = pixelFormat(texture.rasterFormat);
        const std::uint64_t pixels = static_cast<std::uint64_t>(texture.width) * texture.height;
        texture.rgba.assign(static_cast<std::size_t>(pixels) * 4, 0);
        for (std::uint64_t i = 0; i < pixels; ++i) {
            decodePixel(format->code, data + i * format->bytesPerPixel, &texture.rgba[i * 4]);
        }
    }
    return true;
}

std::string pixelFormatOf(std::uint32_t rasterFormat) {
    const PixelFormat* format = pixelFormat(rasterFormat);
    if (format != nullptr) return format->name;
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(rasterFormat & 0x0F00));
    return text;
}
