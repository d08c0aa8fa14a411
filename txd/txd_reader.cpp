#include "txd_reader.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "file_access.h"
#include "little_endian.h"
#include "texture_decode.h"
#include "txd_format.h"

namespace {

// Font dictionaries are a few megabytes; a larger file is refused by its size.
constexpr std::uint64_t kLargestDictionary = 512ull << 20;

// A range of the file that a chunk may use: [at, end).
struct Range {
    std::uint64_t at;
    std::uint64_t end;
    std::uint64_t left() const { return end - at; }
};

bool fail(std::string& why, const std::string& what) {
    why = what;
    return false;
}

// length bytes at offset, which the caller has checked lie in the file.
bool readAt(const FileBytes& file, std::uint64_t offset, unsigned char* bytes, std::size_t length, std::string& why) {
    if (file.read(file.context, offset, bytes, length)) return true;
    char text[64];
    std::snprintf(text, sizeof text, "cannot be read at offset %llu", static_cast<unsigned long long>(offset));
    return fail(why, text);
}

// The chunk at range.at: its type and body; range moves past it.
bool takeChunk(const FileBytes& file, Range& range, std::uint32_t& type, Range& body, std::string& why) {
    if (range.left() < kChunkHeaderBytes) return fail(why, "a chunk header is cut short");
    unsigned char header[kChunkHeaderBytes];
    if (!readAt(file, range.at, header, sizeof header, why)) return false;
    type = get32(header);
    const std::uint32_t size = get32(header + 4);
    if (size > range.left() - kChunkHeaderBytes) {
        char text[96];
        std::snprintf(text, sizeof text, "the chunk of type 0x%X at offset %llu runs past its end", type,
                      static_cast<unsigned long long>(range.at));
        return fail(why, text);
    }
    body = Range{range.at + kChunkHeaderBytes, range.at + kChunkHeaderBytes + size};
    range.at = body.end;
    return true;
}

void copyName(char (&name)[kTextureNameBytes], const unsigned char* field) {
    std::memcpy(name, field, kTextureNameBytes - 1);
    name[kTextureNameBytes - 1] = '\0';
}

std::string labelOf(const Texture& texture) { return std::string("texture \"") + texture.name + "\""; }

bool readTextureStruct(const FileBytes& file, Range body, Texture& texture, std::string& why) {
    if (body.left() < kTextureStructBytes) return fail(why, "a texture's header is cut short");
    unsigned char s[kTextureStructBytes];
    if (!readAt(file, body.at, s, sizeof s, why)) return false;
    const std::uint32_t platform = get32(s);
    copyName(texture.name, s + 8);
    copyName(texture.maskName, s + 40);
    const std::string label = labelOf(texture);
    if (platform != kPlatformD3D8) {
        char text[128];
        std::snprintf(text, sizeof text, "%s is for platform %u%s, not the PC game's Direct3D 8 (8)", label.c_str(),
                      platform, platform == 9 ? " (Direct3D 9)" : "");
        return fail(why, text);
    }
    texture.rasterFormat = get32(s + 72);
    texture.width = get16(s + 80);
    texture.height = get16(s + 82);
    texture.depth = s[84];
    const std::uint8_t levels = s[85];
    texture.compression = s[87];
    if (texture.width == 0 || texture.height == 0) return fail(why, label + " has no pixels (width or height 0)");
    if (levels == 0) return fail(why, label + " has no mipmap level");

    Range rest{body.at + kTextureStructBytes, body.end};
    texture.paletteOffset = rest.at;
    texture.paletteBytes = 0;
    if (texture.compression == 0 && (texture.rasterFormat & kPal8) != 0) texture.paletteBytes = 256 * 4;
    if (texture.compression == 0 && (texture.rasterFormat & kPal4) != 0) texture.paletteBytes = 32 * 4;
    if (texture.paletteBytes > rest.left()) return fail(why, label + ": its palette is cut short");
    rest.at += texture.paletteBytes;
    if (rest.left() < 4) return fail(why, label + ": the size of its pixel data is cut short");
    unsigned char sizeField[4];
    if (!readAt(file, rest.at, sizeField, sizeof sizeField, why)) return false;
    const std::uint32_t dataSize = get32(sizeField);
    rest.at += 4;
    if (dataSize > rest.left()) return fail(why, label + ": its pixel data runs past the end of the texture");
    texture.dataOffset = rest.at;
    texture.dataBytes = dataSize;
    // Refused now, as it would be when decoded, so that no command starts on a file it cannot finish.
    std::string problem;
    if (!textureDataFits(texture, problem)) return fail(why, label + ": " + problem);
    return true;
}

bool readTextureNative(const FileBytes& file, Range body, Texture& texture, std::string& why) {
    std::uint32_t type = 0;
    Range structBody{};
    if (!takeChunk(file, body, type, structBody, why)) return false;
    if (type != kStructChunk) return fail(why, "a texture has no texture header");
    texture.structOffset = structBody.at - kChunkHeaderBytes;
    texture.structEnd = structBody.end;
    return readTextureStruct(file, structBody, texture, why);
}

}  // namespace

bool listTextureDictionary(const FileBytes& file, TextureDictionary& textures, std::string& why) {
    textures.clear();
    Range whole{0, file.size};
    std::uint32_t type = 0;
    Range dictionary{};
    unsigned char magic[4];
    if (file.size < kChunkHeaderBytes || !file.read(file.context, 0, magic, sizeof magic) ||
        get32(magic) != kTextureDictionaryChunk) {
        return fail(why, "not a texture dictionary (no dictionary chunk at its start)");
    }
    if (!takeChunk(file, whole, type, dictionary, why)) return false;
    Range header{};
    if (!takeChunk(file, dictionary, type, header, why)) return false;
    if (type != kStructChunk || header.left() < 4) return fail(why, "the dictionary's header is missing or cut short");
    unsigned char countField[2];
    if (!readAt(file, header.at, countField, sizeof countField, why)) return false;
    const std::uint16_t count = get16(countField);
    for (std::uint16_t i = 0; i < count; ++i) {
        Range native{};
        const std::uint64_t chunkOffset = dictionary.at;
        if (!takeChunk(file, dictionary, type, native, why)) return false;
        if (type != kTextureNativeChunk) {
            char text[96];
            std::snprintf(text, sizeof text, "the dictionary names %u textures but holds only %u", count, i);
            return fail(why, text);
        }
        textures.emplace_back();
        textures.back().chunkOffset = chunkOffset;
        textures.back().chunkEnd = native.end;
        if (!readTextureNative(file, native, textures.back(), why)) return false;
    }
    return true;
}

bool decodeTextureOf(const FileBytes& file, Texture& texture, std::string& why) {
    // Only this texture's bytes are read, and only for as long as it is decoded.
    std::vector<unsigned char> palette(static_cast<std::size_t>(texture.paletteBytes));
    std::vector<unsigned char> data(static_cast<std::size_t>(texture.dataBytes));
    if (!palette.empty() && !readAt(file, texture.paletteOffset, palette.data(), palette.size(), why)) return false;
    if (!data.empty() && !readAt(file, texture.dataOffset, data.data(), data.size(), why)) return false;
    std::string problem;
    if (!decodeTexture(palette.data(), data.data(), texture, problem)) return fail(why, labelOf(texture) + ": " + problem);
    return true;
}

bool readTextureDictionary(const ByteSpan& file, TextureDictionary& textures, std::string& why) {
    const FileBytes bytes = fileBytesOf(file);
    if (!listTextureDictionary(bytes, textures, why)) return false;
    for (Texture& texture : textures) {
        if (!decodeTextureOf(bytes, texture, why)) return false;
    }
    return true;
}

bool openTextureDictionary(const char* path, DictionaryFile& dictionary, TextureDictionary& textures,
                           std::string& why) {
    dictionary.file.reset(openRegularFile(path, "rb"));
    if (dictionary.file == nullptr) return fail(why, unopenedFileWhy(path));
    std::uint64_t size = 0;
    if (!fileSizeOf(dictionary.file.get(), size)) return fail(why, "cannot be read (its size cannot be told)");
    // Told by its size, before anything is read.
    if (size > kLargestDictionary) return fail(why, "is larger than any texture dictionary of the game (512 MB)");
    dictionary.bytes = fileBytesOf(dictionary.file.get());
    if (dictionary.bytes.size != size) return fail(why, "cannot be read (its size cannot be told)");
    return listTextureDictionary(dictionary.bytes, textures, why);
}

Texture* findTexture(TextureDictionary& textures, const char* name) {
    return const_cast<Texture*>(findTexture(static_cast<const TextureDictionary&>(textures), name));
}

const Texture* findTexture(const TextureDictionary& textures, const char* name) {
    for (const Texture& texture : textures) {
        std::size_t i = 0;
        for (; name[i] != '\0' && texture.name[i] != '\0'; ++i) {
            const auto a = static_cast<unsigned char>(name[i]);
            const auto b = static_cast<unsigned char>(texture.name[i]);
            const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
            if (lower(a) != lower(b)) break;
        }
        if (name[i] == '\0' && texture.name[i] == '\0') return &texture;
    }
    return nullptr;
}

std::string pixelFormatName(const Texture& texture) {
    if (texture.compression != 0) return "DXT" + std::to_string(texture.compression);
    const std::string pixels = pixelFormatOf(texture.rasterFormat);
    if ((texture.rasterFormat & kPal8) != 0) return "PAL8 (" + pixels + ")";
    if ((texture.rasterFormat & kPal4) != 0) return "PAL4 (" + pixels + ")";
    return pixels;
}
