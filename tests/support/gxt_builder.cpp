#include "gxt_builder.h"

namespace testsupport {

namespace {

void put32(std::string& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string makeGxt(const std::vector<GxtSample>& entries) {
    std::string keys;
    std::string texts;
    for (const GxtSample& entry : entries) {
        // The offset is taken before the text is appended: a first text of 3 codes takes 8 bytes
        // with its terminator, so the second key gets 8.
        put32(keys, static_cast<std::uint32_t>(texts.size()));
        std::string key = entry.key.substr(0, 8);
        key.resize(8, '\0');
        keys += key;
        for (std::uint16_t code : entry.codes) {
            texts += static_cast<char>(code & 0xFF);
            texts += static_cast<char>(code >> 8);
        }
        texts += std::string(2, '\0');
    }
    std::string file = "TKEY";
    put32(file, static_cast<std::uint32_t>(keys.size()));
    file += keys + "TDAT";
    put32(file, static_cast<std::uint32_t>(texts.size()));
    return file + texts;
}

std::string makeGxtAt(const std::vector<GxtKeyAt>& keys, const std::vector<std::uint16_t>& data) {
    std::string file = "TKEY";
    put32(file, static_cast<std::uint32_t>(keys.size() * 12));
    for (const GxtKeyAt& entry : keys) {
        put32(file, entry.offset);
        std::string key = entry.key.substr(0, 8);
        key.resize(8, '\0');
        file += key;
    }
    file += "TDAT";
    put32(file, static_cast<std::uint32_t>(data.size() * 2));
    for (std::uint16_t code : data) {
        file += static_cast<char>(code & 0xFF);
        file += static_cast<char>(code >> 8);
    }
    return file;
}

std::string makeGxt(const std::vector<GxtSample>& entries, const std::vector<std::size_t>& textOrder) {
    std::vector<std::uint32_t> offsets(entries.size(), 0);
    std::string texts;
    for (std::size_t position : textOrder) {
        offsets.at(position) = static_cast<std::uint32_t>(texts.size());
        for (std::uint16_t code : entries[position].codes) {
            texts += static_cast<char>(code & 0xFF);
            texts += static_cast<char>(code >> 8);
        }
        texts += std::string(2, '\0');
    }
    std::string keys;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        put32(keys, offsets[i]);
        std::string key = entries[i].key.substr(0, 8);
        key.resize(8, '\0');
        keys += key;
    }
    std::string file = "TKEY";
    put32(file, static_cast<std::uint32_t>(keys.size()));
    file += keys + "TDAT";
    put32(file, static_cast<std::uint32_t>(texts.size()));
    return file + texts;
}

std::vector<std::uint16_t> asciiCodes(const std::string& text) {
    return std::vector<std::uint16_t>(text.begin(), text.end());
}

}  // namespace testsupport
