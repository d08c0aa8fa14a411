// Texture dictionaries as the game loads them: the chunks of a new one in
// the shape of the translation dictionaries, or a base dictionary with the
// redrawn textures put in place of its own and every other byte kept.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "forged_texture.h"
#include "txd_reader.h"

// What the translation dictionaries carry on every chunk.
constexpr std::uint32_t kNewDictionaryStamp = 0x0C02FFFF;

// A new dictionary of the textures in that order, each chunk stamped with stamp.
std::vector<unsigned char> newDictionary(const std::vector<const ForgedTexture*>& textures, std::uint32_t stamp);

// The base dictionary (its bytes and what the reader made of them) with each
// redrawn texture in place of the base texture it names. False, with why,
// when the result would not fit the format's 32-bit sizes.
bool dictionaryOverBase(const ByteSpan& base, const std::vector<const ForgedTexture*>& redrawn,
                        std::vector<unsigned char>& out, std::string& why);
