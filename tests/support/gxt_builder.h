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

// The same with the texts laid out in TDAT in another order: textOrder
// lists the entries' positions, each once.
std::string makeGxt(const std::vector<GxtSample>& entries, const std::vector<std::size_t>& textOrder);

// The text's characters as codes, one each (ASCII).
std::vector<std::uint16_t> asciiCodes(const std::string& text);

}  // namespace testsupport
