// The numbers of the texture dictionary format that both its reader and its
// writer need: chunk types, the chunk header, the platform and raster flags.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr std::uint32_t kStructChunk = 0x01;
constexpr std::uint32_t kExtensionChunk = 0x03;
constexpr std::uint32_t kTextureNativeChunk = 0x15;
constexpr std::uint32_t kTextureDictionaryChunk = 0x16;
constexpr std::size_t kChunkHeaderBytes = 12;
constexpr std::size_t kTextureStructBytes = 88;  // up to the palette
constexpr std::uint32_t kPlatformD3D8 = 8;
constexpr std::uint32_t kPal8 = 0x2000;
constexpr std::uint32_t kPal4 = 0x4000;
