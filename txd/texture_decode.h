// The pixel formats of the game's textures, decoded to RGBA.
#pragma once
#include <cstdint>
#include <string>

#include "texture.h"

// True when the texture's format is one this reader decodes and its pixel
// data (texture.dataBytes) is long enough for it; else what is wrong in problem.
bool textureDataFits(const Texture& texture, std::string& problem);

// Fills texture.rgba from the texture's full-size level: data is
// texture.dataBytes long, palette texture.paletteBytes. False, with what is
// wrong in problem, for an unsupported format or data too short for it.
bool decodeTexture(const unsigned char* palette, const unsigned char* data, Texture& texture, std::string& problem);

// The name of the pixel format in rasterFormat: "8888", "565", ..., or its hexadecimal value.
std::string pixelFormatOf(std::uint32_t rasterFormat);
