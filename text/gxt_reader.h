// The game's text files, GTA III's format: a TKEY chunk of 12-byte entries
// (uint32 offset into TDAT's data, char[8] key) then a TDAT chunk of 16-bit
// little-endian strings ending in 0. Every offset and size is checked; the
// game reads only the first 256 KiB, so entries past it are unseen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "file_bytes.h"

constexpr std::size_t kGameReadsGxtBytes = 256 * 1024;
// Larger files are refused without reading them.
constexpr std::uint64_t kLargestGxtFile = 64ull * 1024 * 1024;

// A text's codes, without the final 0: a view into codes its file decoded
// once, so that entries sharing a text (an offset, or one text's tail) share
// the memory. Made from a vector it holds its own.
class GxtCodes {
public:
    using value_type = std::uint16_t;
    using const_iterator = const std::uint16_t*;
    using iterator = const_iterator;

    GxtCodes() = default;
    GxtCodes(std::vector<std::uint16_t> codes)  // NOLINT: as a vector of codes
        : run_(std::make_shared<const std::vector<std::uint16_t>>(std::move(codes))), start_(0), size_(run_->size()) {}
    GxtCodes(std::shared_ptr<const std::vector<std::uint16_t>> run, std::size_t start, std::size_t size)
        : run_(std::move(run)), start_(start), size_(size) {}

    const_iterator begin() const { return run_ ? run_->data() + start_ : nullptr; }
    const_iterator end() const { return begin() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint16_t operator[](std::size_t i) const { return begin()[i]; }
    // A copy, for what takes a vector (the layout).
    operator std::vector<std::uint16_t>() const { return std::vector<std::uint16_t>(begin(), end()); }
    // The same codes of the same decoding: one text however many entries name it.
    bool isSameTextAs(const GxtCodes& other) const { return identity() == other.identity(); }
    // Equal for the same text of the same decoding: a key to group entries by.
    std::tuple<const void*, std::size_t, std::size_t> identity() const {
        return std::tuple<const void*, std::size_t, std::size_t>(run_.get(), start_, size_);
    }

private:
    std::shared_ptr<const std::vector<std::uint16_t>> run_;
    std::size_t start_ = 0;
    std::size_t size_ = 0;
};

bool operator==(const GxtCodes& first, const GxtCodes& second);
inline bool operator!=(const GxtCodes& first, const GxtCodes& second) { return !(first == second); }
bool operator==(const GxtCodes& first, const std::vector<std::uint16_t>& second);

struct GxtEntry {
    std::string key;  // up to 8 characters
    GxtCodes codes;           // the game's codes, without the final 0
    std::uint32_t offset = 0;  // where its text starts in TDAT's data
};

struct GxtText {
    std::vector<GxtEntry> entries;        // in file order, the ones the game sees
    std::vector<std::string> unseenKeys;  // in file order, key or text past the first 256 KiB
};

// False, with what is wrong in why, for bytes that are no III text file.
// The work is in proportion to what the game reads: the codes of the first
// 256 KiB are decoded once (each text a view into them), entries past it are
// checked for their final 0 and counted, not decoded.
bool readGxt(const ByteSpan& bytes, GxtText& text, std::string& why);

// Reads the file at path (at most kLargestGxtFile bytes).
bool readGxtFile(const char* path, GxtText& text, std::string& why);

// The entry of that key, or nullptr.
const GxtEntry* findGxtEntry(const GxtText& text, const std::string& key);

// Why findGxtEntry found no entry of that key: "has no key KEY", or that it
// lies past the 256 KiB the game reads.
std::string missingKeyWhy(const GxtText& text, const std::string& key);
