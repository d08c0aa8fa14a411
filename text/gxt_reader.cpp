#include "gxt_reader.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "little_endian.h"
#include "whole_file_read.h"

namespace {

constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kKeyEntryBytes = 12;
constexpr std::size_t kKeyBytes = 8;

// The codes of the distinct texts a file may add up to: four times what the
// 256 KiB the game reads can hold when no text overlaps another.
constexpr std::size_t kMostTextCodes = 4 * (kGameReadsGxtBytes / 2);

bool refuse(std::string& why, const std::string& what) {
    why = what;
    return false;
}

std::string keyOf(const unsigned char* bytes) {
    std::size_t length = 0;
    while (length < kKeyBytes && bytes[length] != 0) ++length;
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// The codes of TDAT at one byte parity (texts start at even or odd offsets),
// as far as the game reads: decoded once, when an entry first needs them,
// with where each code's text ends.
struct CodeRun {
    bool decoded = false;
    std::shared_ptr<std::vector<std::uint16_t>> codes;
    std::vector<std::uint32_t> zeroAt;  // by code: the first 0 at or after it, codes->size() for none
};

void decodeRun(const unsigned char* data, std::size_t first, std::size_t end, CodeRun& run) {
    run.decoded = true;
    run.codes = std::make_shared<std::vector<std::uint16_t>>(end > first ? (end - first) / 2 : 0);
    std::vector<std::uint16_t>& codes = *run.codes;
    for (std::size_t k = 0; k < codes.size(); ++k) codes[k] = get16(data + first + 2 * k);
    run.zeroAt.resize(codes.size());
    std::uint32_t next = static_cast<std::uint32_t>(codes.size());
    for (std::size_t k = codes.size(); k-- > 0;) {
        if (codes[k] == 0) next = static_cast<std::uint32_t>(k);
        run.zeroAt[k] = next;
    }
}

// The offset of the last 0 in TDAT at that parity, looked for once; -1 for none.
struct LastZero {
    bool found = false;
    long long offset = -1;
};

long long lastZeroOf(const unsigned char* texts, std::size_t textsSize, std::size_t parity, LastZero& last) {
    if (last.found) return last.offset;
    last.found = true;
    if (textsSize < parity + 2) return last.offset;
    for (std::size_t at = parity + (textsSize - parity - 2) / 2 * 2;; at -= 2) {
        if (get16(texts + at) == 0) {
            last.offset = static_cast<long long>(at);
            break;
        }
        if (at < 2) break;
    }
    return last.offset;
}

}  // namespace

bool operator==(const GxtCodes& first, const GxtCodes& second) {
    return first.size() == second.size() && std::equal(first.begin(), first.end(), second.begin());
}

bool operator==(const GxtCodes& first, const std::vector<std::uint16_t>& second) {
    return first.size() == second.size() && std::equal(first.begin(), first.end(), second.begin());
}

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

    // What the game reads of TDAT: its bytes within the first 256 KiB.
    const std::size_t seenEnd = std::min<std::size_t>(texts + textsSize, std::max(kGameReadsGxtBytes, texts));
    CodeRun runs[2];
    LastZero lastZeros[2];
    std::unordered_set<std::uint32_t> offsetsSeen;
    std::size_t textCodes = 0;
    const std::size_t count = keysSize / kKeyEntryBytes;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kChunkHeaderBytes + i * kKeyEntryBytes;
        const std::uint32_t offset = get32(data + entry);
        std::string key = keyOf(data + entry + 4);
        const auto named = [&] { return "entry " + std::to_string(i + 1) + " (" + key + ")"; };
        if (offset >= textsSize || textsSize - offset < 2) return refuse(why, named() + " points past the end of TDAT");
        const std::size_t parity = offset & 1u;
        const std::size_t first = offset / 2;  // its first code in the run of its parity
        if (entry + kKeyEntryBytes <= kGameReadsGxtBytes) {
            CodeRun& run = runs[parity];
            if (!run.decoded) decodeRun(data, texts + parity, seenEnd, run);
            if (first < run.zeroAt.size() && run.zeroAt[first] < run.zeroAt.size()) {
                const std::size_t length = run.zeroAt[first] - first;
                // Entries pointing into one another's texts could make a file of 256 KiB
                // cost gigabytes of codes to list and lay out: the game's own share none.
                if (offsetsSeen.insert(offset).second && (textCodes += length) > kMostTextCodes) {
                    return refuse(why, "its entries' texts overlap one another and add up to more than " +
                                           std::to_string(kMostTextCodes) +
                                           " codes, four times what a file the game reads can hold: a crafted file");
                }
                text.entries.push_back(GxtEntry{std::move(key), GxtCodes(run.codes, first, length), offset});
                continue;
            }
        }
        // Key or text past what the game reads: only its final 0 is looked for.
        if (static_cast<long long>(offset) > lastZeroOf(data + texts, textsSize, parity, lastZeros[parity])) {
            return refuse(why, named() + ": its text runs to the end of TDAT without its final 0");
        }
        text.unseenKeys.push_back(std::move(key));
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
