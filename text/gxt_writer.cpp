#include "gxt_writer.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kKeyEntryBytes = 12;
constexpr std::size_t kKeyBytes = 8;

void put32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t textBytes(const std::vector<GxtEntry>& entries) {
    std::uint64_t bytes = 0;
    for (const GxtEntry& entry : entries) bytes += 2 * (entry.codes.size() + 1);
    return bytes;
}

}  // namespace

std::uint64_t gxtFileSize(const std::vector<GxtEntry>& entries) {
    return 2 * kChunkHeaderBytes + kKeyEntryBytes * static_cast<std::uint64_t>(entries.size()) + textBytes(entries);
}

bool fitsTheGame(const std::vector<GxtEntry>& entries, std::string& why) {
    const std::uint64_t size = gxtFileSize(entries);
    if (size <= kGameReadsGxtBytes) return true;
    why = "the text file would be " + std::to_string(size) + " bytes, " + std::to_string(size - kGameReadsGxtBytes) +
          " bytes over the 262144 (256 KiB) the game reads: shorten the texts";
    return false;
}

std::vector<unsigned char> gxtBytesOf(const std::vector<GxtEntry>& entries) {
    const std::size_t keysSize = kKeyEntryBytes * entries.size();
    const std::size_t textsSize = static_cast<std::size_t>(textBytes(entries));
    std::vector<unsigned char> out(2 * kChunkHeaderBytes + keysSize + textsSize, 0);
    std::memcpy(&out[0], "TKEY", 4);
    put32(out, 4, static_cast<std::uint32_t>(keysSize));
    const std::size_t textsChunk = kChunkHeaderBytes + keysSize;
    std::memcpy(&out[textsChunk], "TDAT", 4);
    put32(out, textsChunk + 4, static_cast<std::uint32_t>(textsSize));

    // The texts in the order given; each key's offset where its text went.
    std::vector<std::uint32_t> offsets(entries.size());
    std::size_t at = textsChunk + kChunkHeaderBytes;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        offsets[i] = static_cast<std::uint32_t>(at - (textsChunk + kChunkHeaderBytes));
        for (std::uint16_t code : entries[i].codes) {
            out[at++] = static_cast<unsigned char>(code);
            out[at++] = static_cast<unsigned char>(code >> 8);
        }
        at += 2;  // the final 0
    }
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // std::string compares as unsigned bytes, as the game's string compare does.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return entries[a].key < entries[b].key; });
    for (std::size_t n = 0; n < order.size(); ++n) {
        const std::size_t entry = kChunkHeaderBytes + n * kKeyEntryBytes;
        put32(out, entry, offsets[order[n]]);
        const std::string& key = entries[order[n]].key;
        std::memcpy(&out[entry + 4], key.data(), std::min(key.size(), kKeyBytes));
    }
    return out;
}
