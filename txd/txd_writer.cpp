#include "txd_writer.h"

#include <cstring>

#include "little_endian.h"
#include "txd_format.h"

namespace {

constexpr std::size_t kNameBytes = 32;
constexpr std::uint32_t kLinearWrap = 0x1102;
constexpr std::uint32_t kPal8With8888 = 0x2500;
constexpr std::uint32_t k8888 = 0x0500;
constexpr std::uint32_t kMipmapFlags = 0x9000;  // has mipmaps, automatic mipmaps
constexpr unsigned char kRasterTexture = 4;

using Bytes = std::vector<unsigned char>;

void put16(Bytes& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void put32(Bytes& bytes, std::uint32_t value) {
    put16(bytes, value & 0xFFFF);
    put16(bytes, value >> 16);
}

void putChunk(Bytes& bytes, std::uint32_t type, std::uint32_t stamp, const Bytes& body) {
    put32(bytes, type);
    put32(bytes, static_cast<std::uint32_t>(body.size()));
    put32(bytes, stamp);
    bytes.insert(bytes.end(), body.begin(), body.end());
}

void putName(Bytes& bytes, const std::string& name) {
    for (std::size_t i = 0; i < kNameBytes; ++i) bytes.push_back(i < name.size() ? static_cast<unsigned char>(name[i]) : 0);
}

// The pixels from the has-alpha flag on: sizes, depth, one level, the
// palette and the data.
void putRaster(Bytes& s, const ForgedTexture& texture, unsigned char rasterType) {
    put32(s, 1);  // has alpha
    put16(s, static_cast<std::uint32_t>(texture.width));
    put16(s, static_cast<std::uint32_t>(texture.height));
    s.push_back(texture.palettised ? 8 : 32);
    s.push_back(1);  // one level
    s.push_back(rasterType);
    s.push_back(0);  // no compression
    if (texture.palettised) {
        s.insert(s.end(), texture.palette.begin(), texture.palette.end());
        put32(s, static_cast<std::uint32_t>(texture.pixels.size()));
        s.insert(s.end(), texture.pixels.begin(), texture.pixels.end());
        return;
    }
    put32(s, static_cast<std::uint32_t>(texture.pixels.size()));
    for (std::size_t i = 0; i + 3 < texture.pixels.size(); i += 4) {
        s.push_back(texture.pixels[i + 2]);  // stored B G R A
        s.push_back(texture.pixels[i + 1]);
        s.push_back(texture.pixels[i]);
        s.push_back(texture.pixels[i + 3]);
    }
}

Bytes newTextureNative(const ForgedTexture& texture, std::uint32_t stamp) {
    Bytes s;
    put32(s, kPlatformD3D8);
    put32(s, kLinearWrap);
    const std::string name = texture.face->textureName;
    putName(s, name);
    putName(s, name + "_mask");
    put32(s, texture.palettised ? kPal8With8888 : k8888);
    putRaster(s, texture, kRasterTexture);
    Bytes body;
    putChunk(body, kStructChunk, stamp, s);
    putChunk(body, kExtensionChunk, stamp, {});
    return body;
}

// The base texture's chunk with the new pixels: its platform, filter and
// names as they were, its extension kept.
Bytes textureNativeOverBase(const ByteSpan& base, const ForgedTexture& texture) {
    const Texture& old = *texture.base;
    const unsigned char* oldStruct = base.data + old.structOffset + kChunkHeaderBytes;
    Bytes s(oldStruct, oldStruct + 72);  // platform, filter and addressing, name, mask name
    const std::uint32_t format = texture.palettised ? old.rasterFormat & ~kMipmapFlags : k8888;
    put32(s, format);
    putRaster(s, texture, oldStruct[86]);
    Bytes body;
    putChunk(body, kStructChunk, get32(base.data + old.structOffset + 8), s);
    body.insert(body.end(), base.data + old.structEnd, base.data + old.chunkEnd);
    return body;
}

}  // namespace

Bytes newDictionary(const std::vector<const ForgedTexture*>& textures, std::uint32_t stamp) {
    Bytes header;
    put16(header, static_cast<std::uint32_t>(textures.size()));
    put16(header, 0);  // device id: the game reads these four bytes as the count
    Bytes body;
    putChunk(body, kStructChunk, stamp, header);
    for (const ForgedTexture* texture : textures) {
        putChunk(body, kTextureNativeChunk, stamp, newTextureNative(*texture, stamp));
    }
    putChunk(body, kExtensionChunk, stamp, {});
    Bytes file;
    putChunk(file, kTextureDictionaryChunk, stamp, body);
    return file;
}

bool dictionaryOverBase(const ByteSpan& base, const std::vector<const ForgedTexture*>& redrawn, Bytes& out,
                        std::string& why) {
    // The reader has checked the chunks: the dictionary's header and struct
    // lie at the start, each texture's chunk inside the dictionary.
    out.clear();
    std::uint64_t at = 0;
    std::int64_t growth = 0;
    std::vector<const ForgedTexture*> inOrder = redrawn;
    for (std::size_t i = 1; i < inOrder.size(); ++i) {
        for (std::size_t j = i; j > 0 && inOrder[j]->base->chunkOffset < inOrder[j - 1]->base->chunkOffset; --j) {
            std::swap(inOrder[j], inOrder[j - 1]);
        }
    }
    for (const ForgedTexture* texture : inOrder) {
        const Texture& old = *texture->base;
        out.insert(out.end(), base.data + at, base.data + old.chunkOffset);
        const Bytes body = textureNativeOverBase(base, *texture);
        putChunk(out, kTextureNativeChunk, get32(base.data + old.chunkOffset + 8), body);
        growth += static_cast<std::int64_t>(body.size() + kChunkHeaderBytes) -
                  static_cast<std::int64_t>(old.chunkEnd - old.chunkOffset);
        at = old.chunkEnd;
    }
    out.insert(out.end(), base.data + at, base.data + base.size);
    const std::int64_t size = static_cast<std::int64_t>(get32(base.data + 4)) + growth;
    if (size < 0 || size > 0xFFFFFFFFll) {
        why = "the dictionary would grow past the format's 4 GB";
        return false;
    }
    const std::uint32_t newSize = static_cast<std::uint32_t>(size);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<unsigned char>((newSize >> (8 * i)) & 0xFF);
    // The device id in the dictionary's struct: the game reads it as part of the count.
    out[2 * kChunkHeaderBytes + 2] = 0;
    out[2 * kChunkHeaderBytes + 3] = 0;
    return true;
}
