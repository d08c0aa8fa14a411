// GTA III text files built for tests: a TKEY chunk of the keys as given
// (sorted or not) and a TDAT chunk of their 16-bit texts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct GxtSample {
    std::string key;
    std::vector<std::uint16_t> codes;
};

// The file's bytes; each text follows the one before it in TDAT.
std::string makeGxt(const std::vector<GxtSample>& entries);

// A file whose keys point where they are told into TDAT's codes as given
// (texts shared, or inside one another, as a crafted file has them).
struct GxtKeyAt {
    std::string key;
    std::uint32_t offset;  // in bytes into TDAT's data
};
std::string makeGxtAt(const std::vector<GxtKeyAt>& keys, const std::vector<std::uint16_t>& data);

// The same with the texts laid out in TDAT in another order: textOrder
// lists the entries' positions, each once.
std::string makeGxt(const std::vector<GxtSample>& entries, const std::vector<std::size_t>& textOrder);

// The text's characters as codes, one each (ASCII).
std::vector<std::uint16_t> asciiCodes(const std::string& text);

}  // namespace testsupport
