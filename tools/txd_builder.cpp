/*
 * Writes a texture dictionary as nested chunks, with numbers stored low byte first. The texture
 * functions bring pixels or palette indices into their stored layout, and makeTxd wraps each
 * result in its chunks, in the order given. Chunks are built from the inside out, because a
 * chunk's size stands before its body.
 */
#include "txd_builder.h"

namespace {

constexpr std::uint32_t kVersion = 0x0401FFFF;

void put16(std::string& bytes, std::uint32_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& bytes, std::uint32_t value) {
    put16(bytes, value & 0xFFFF);
    put16(bytes, value >> 16);
}

// The size counts the body without this 12-byte header, but with the headers of chunks nested in
// it. An empty body still yields 12 bytes.
std::string chunk(std::uint32_t type, const std::string& body) {
    std::string bytes;
    put32(bytes, type);
    put32(bytes, static_cast<std::uint32_t>(body.size()));
    put32(bytes, kVersion);
    return bytes + body;
}

// Always 32 bytes: longer names are cut, shorter ones filled with zeros, and a name of 32
// characters or more has no zero at its end.
std::string nameField(const std::string& name) {
    std::string field = name.substr(0, 32);
    field.resize(32, '\0');
    return field;
}

std::string textureStruct(const TxdTexture& texture, std::uint32_t platform) {
    std::string s;
    put32(s, platform);
    put32(s, 0x1106);  // filter and addressing
    s += nameField(texture.name);
    s += nameField(texture.maskName);
    put32(s, texture.rasterFormat);
    put32(s, 1);  // has alpha
    put16(s, texture.width);
    put16(s, texture.height);
    s += static_cast<char>(texture.depth);
    s += static_cast<char>(1);  // one level
    s += static_cast<char>(4);  // a texture
    s += static_cast<char>(texture.compression);
    // No length is written for the palette, so its size must follow from the format: 1024 bytes
    // for PAL8, 128 for PAL4, none for 8888.
    s += texture.palette;
    put32(s, static_cast<std::uint32_t>(texture.data.size()));
    return s + texture.data;
}

}  // namespace

std::string makeTxd(const std::vector<TxdTexture>& textures, std::uint32_t platform) {
    std::string header;
    put16(header, static_cast<std::uint32_t>(textures.size()));
    put16(header, 0);
    std::string body = chunk(0x01, header);
    for (const TxdTexture& texture : textures) {
        body += chunk(0x15, chunk(0x01, textureStruct(texture, platform)) + chunk(0x03, ""));
    }
    body += chunk(0x03, "");
    return chunk(0x16, body);
}

TxdTexture texture8888(const std::string& name, int width, int height, const std::vector<unsigned char>& rgba) {
    std::string data;
    // Leftover bytes that make no whole pixel are dropped.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        data += static_cast<char>(rgba[i + 2]);  // stored B G R A
        data += static_cast<char>(rgba[i + 1]);
        data += static_cast<char>(rgba[i]);
        data += static_cast<char>(rgba[i + 3]);
    }
    return TxdTexture{name, "", 0x0500, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 32, 0, "",
                      data};
}

TxdTexture texturePal8(const std::string& name, int width, int height, const std::vector<unsigned char>& palette,
                       const std::vector<unsigned char>& indices) {
    // Palette entries keep the order given, R G B A, unlike the pixels of texture8888.
    std::string entries(palette.begin(), palette.end());
    entries.resize(1024, '\0');
    return TxdTexture{name, "", 0x2500, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 8, 0,
                      entries, std::string(indices.begin(), indices.end())};
}

TxdTexture texturePal4(const std::string& name, int width, int height, const std::vector<unsigned char>& palette,
                       const std::vector<unsigned char>& indices) {
    std::string entries(palette.begin(), palette.end());
    entries.resize(128, '\0');  // 32 entries stored, 16 used
    // Rounded up, so an odd last index gets a byte of its own.
    std::string data((indices.size() + 1) / 2, '\0');
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // The first index of a pair takes the low four bits: 1 then 2 gives 0x21. The mask keeps
        // larger indices out of their neighbour's half.
        data[i / 2] = static_cast<char>(data[i / 2] | ((indices[i] & 15) << (4 * (i % 2))));
    }
    return TxdTexture{name, "", 0x4500, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 4, 0,
                      entries, data};
}

std::string whiteFontsTxd(int emptyBankIndex) {
    std::vector<unsigned char> bank(512 * 512 * 4, 255);
    // An index outside 0 to 191 leaves every cell opaque.
    if (emptyBankIndex >= 0 && emptyBankIndex < 192) {
        // Cells are 32 by 40 texels, so index 33 clears x 32 to 63 and y 80 to 119, in alpha only;
        // the colour stays white.
        const int left = emptyBankIndex % 16 * 32;
        const int top = emptyBankIndex / 16 * 40;
        for (int y = top; y < top + 40; ++y) {
            for (int x = left; x < left + 32; ++x) bank[(static_cast<std::size_t>(y) * 512 + x) * 4 + 3] = 0;
        }
    }
    return makeTxd({texture8888("font2", 512, 512, bank),
                    texture8888("pager", 256, 256, std::vector<unsigned char>(256 * 256 * 4, 255)),
                    texture8888("font1", 512, 512, std::vector<unsigned char>(512 * 512 * 4, 255))});
}
