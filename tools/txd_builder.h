// Texture dictionaries made from scratch, for the tests, the figures and the
// sample fonts: the chunks as the game's files lay them out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TxdTexture {
    std::string name;
    std::string maskName;
    std::uint32_t rasterFormat;
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t depth;
    std::uint8_t compression;  // 0, or 1, 3, 5 for DXT
    std::string palette;       // 1024 bytes for PAL8, 128 for PAL4, R G B A each
    std::string data;          // the full-size level's pixel data, as stored
};

// The whole file: a dictionary chunk with its header, one texture chunk for
// each texture (platform 8, one level) and an empty extension.
std::string makeTxd(const std::vector<TxdTexture>& textures, std::uint32_t platform = 8);

// Textures from RGBA pixels (rows from the top).
TxdTexture texture8888(const std::string& name, int width, int height, const std::vector<unsigned char>& rgba);

// PAL8 and PAL4 textures from palette indices and a palette of RGBA entries
// (256 or 16 of them); their palette entries are in 8888.
TxdTexture texturePal8(const std::string& name, int width, int height, const std::vector<unsigned char>& palette,
                       const std::vector<unsigned char>& indices);
TxdTexture texturePal4(const std::string& name, int width, int height, const std::vector<unsigned char>& palette,
                       const std::vector<unsigned char>& indices);

// The game's three font textures (BANK and HEADING 512², PAGER 256²), every
// pixel opaque white but BANK's glyph cell emptyBankIndex (32 × 40 pixels),
// which is clear; -1 leaves every cell drawn.
std::string whiteFontsTxd(int emptyBankIndex = -1);
