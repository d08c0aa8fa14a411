#include "gxt_reader.h"

#include <cstring>
#include <utility>

#include "little_endian.h"
#include "whole_file_read.h"

namespace {

constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kKeyEntryBytes = 12;
constexpr std::size_t kKeyBytes = 8;

bool refuse(std::string& why, const std::string& what) {
    why = what;
    return false;
}

std::string keyOf(const unsigned char* bytes) {
    std::size_t length = 0;
    while (length < kKeyBytes && bytes[length] != 0) ++length;
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

}  // namespace

bool readGxt(const ByteSpan& bytes, GxtText& result, std::string& why) {
    result = GxtText{};
    GxtText text;  // handed over whole, or not at all
    const unsigned char* data = bytes.data;
    const std::size_t size = bytes.size;
    if (size < kChunkHeaderBytes) return refuse(why, "too short for a text file: no TKEY chunk");
    if (std::memcmp(data, "TKEY", 4) != 0) return refuse(why, "no TKEY chunk at the start: not a GTA III text file");
    const std::uint32_t keysSize = get32(data + 4);
    if (keysSize % kKeyEntryBytes != 0) {
        return refuse(why, "the TKEY chunk's size " + std::to_string(keysSize) + " is no multiple of 12");
    }
    if (keysSize > size - kChunkHeaderBytes) return refuse(why, "the TKEY chunk runs past the end of the file (truncated)");
    const std::size_t textsChunk = kChunkHeaderBytes + keysSize;
    if (size - textsChunk < kChunkHeaderBytes) return refuse(why, "no TDAT chunk after TKEY (truncated)");
    if (std::memcmp(data + textsChunk, "TDAT", 4) != 0) return refuse(why, "no TDAT chunk after the TKEY chunk");
    const std::uint32_t textsSize = get32(data + textsChunk + 4);
    const std::size_t texts = textsChunk + kChunkHeaderBytes;
    if (textsSize > size - texts) return refuse(why, "the TDAT chunk runs past the end of the file (truncated)");

    const std::size_t count = keysSize / kKeyEntryBytes;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kChunkHeaderBytes + i * kKeyEntryBytes;
        const std::uint32_t offset = get32(data + entry);
        GxtEntry read{keyOf(data + entry + 4), {}};
        const std::string named = "entry " + std::to_string(i + 1) + " (" + read.key + ")";
        if (offset >= textsSize || textsSize - offset < 2) return refuse(why, named + " points past the end of TDAT");
        std::size_t at = texts + offset;
        const std::size_t end = texts + textsSize;
        bool terminated = false;
        for (; end - at >= 2; at += 2) {
            const std::uint16_t code = get16(data + at);
            if (code == 0) {
                terminated = true;
                at += 2;
                break;
            }
            read.codes.push_back(code);
        }
        if (!terminated) return refuse(why, named + ": its text runs to the end of TDAT without its final 0");
        if (entry + kKeyEntryBytes <= kGameReadsGxtBytes && at <= kGameReadsGxtBytes) {
            text.entries.push_back(std::move(read));
        } else {
            text.unseenKeys.push_back(read.key);
        }
    }
    result = std::move(text);
    return true;
}

bool readGxtFile(const char* path, GxtText& text, std::string& why) {
    std::vector<unsigned char> bytes;
    if (!readWholeInput(path, kLargestGxtFile, "is larger than any text file (64 MiB)", bytes, why)) return false;
    return readGxt(ByteSpan{bytes.data(), bytes.size()}, text, why);
}

const GxtEntry* findGxtEntry(const GxtText& text, const std::string& key) {
    for (const GxtEntry& entry : text.entries) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

std::string missingKeyWhy(const GxtText& text, const std::string& key) {
    for (const std::string& unseen : text.unseenKeys) {
        if (unseen == key) return "the key " + key + " lies past the 256 KiB the game reads, so the game never shows it";
    }
    return "has no key " + key;
}
