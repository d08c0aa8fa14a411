// The game's font textures: a RenderWare texture dictionary (PC, Direct3D 8
// textures) read from its bytes, every size and count checked against them,
// and a texture's full-size level decoded to RGBA when it is needed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "texture.h"

// Lists the textures of the dictionary in file, their pixels not yet decoded;
// false, with what is wrong in why, when it is no dictionary or holds
// something this reader does not support.
bool listTextureDictionary(const FileBytes& file, TextureDictionary& textures, std::string& why);

// Fills texture.rgba from the bytes of a texture listed from file.
bool decodeTextureOf(const FileBytes& file, Texture& texture, std::string& why);

// Lists and decodes every texture of the dictionary in file.
bool readTextureDictionary(const ByteSpan& file, TextureDictionary& textures, std::string& why);

// A dictionary file, open while its textures are decoded one by one.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
struct DictionaryFile {
    std::unique_ptr<std::FILE, FileCloser> file;
    FileBytes bytes;
};

// Opens the regular file at path, refuses it by its size alone when no
// dictionary is that large, and lists its textures.
bool openTextureDictionary(const char* path, DictionaryFile& dictionary, TextureDictionary& textures,
                           std::string& why);

// The texture of that name, compared without regard to case, or nullptr.
const Texture* findTexture(const TextureDictionary& textures, const char* name);
Texture* findTexture(TextureDictionary& textures, const char* name);

// The pixel format as the textures command prints it: "8888", "PAL8 (8888)", "DXT5".
std::string pixelFormatName(const Texture& texture);
