// A texture of the game's dictionaries: its header's facts, where its bytes
// lie in the file, and its pixels once decoded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr std::size_t kTextureNameBytes = 33;  // 32 in the file, and a NUL

struct Texture {
    char name[kTextureNameBytes];
    char maskName[kTextureNameBytes];
    std::uint32_t rasterFormat;
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t depth;
    std::uint8_t compression;  // 0 none, 1 DXT1, 3 DXT3, 5 DXT5
    std::vector<unsigned char> rgba;  // width × height pixels, R G B A, rows from the top
    // Where the bytes the pixels come from lie in the file.
    std::uint64_t paletteOffset, paletteBytes;
    std::uint64_t dataOffset, dataBytes;
    // Its Texture Native chunk, header included, and the struct chunk in it.
    std::uint64_t chunkOffset, chunkEnd;
    std::uint64_t structOffset, structEnd;
};

using TextureDictionary = std::vector<Texture>;
