/*
 * Walks the text once, copying well-formed sequences whole and widening other bytes to two, so the
 * result is valid UTF-8 whatever the input. After a bad byte the walk resumes at the very next
 * one.
 */
#include "utf8_text.h"

namespace {

// The length of the well-formed sequence at at, or 0.
std::size_t sequenceLength(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned long value = 0;
    // C0 and C1 could only start overlong forms of ASCII, so they are left out.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3Fu);
    }
    // Indexed by length: a smaller value had a shorter form. E0 80 80 gives 0, below 0x800, and is
    // refused, as are surrogates.
    const unsigned long smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string asUtf8(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(text, at);
        if (length > 0) {
            result.append(text, at, length);
            at += length;
            continue;
        }
        // Only bytes from 0x80 up arrive here, since ASCII has length 1. 0xE9 becomes C3 A9.
        const auto byte = static_cast<unsigned char>(text[at++]);
        result += static_cast<char>(0xC0 | (byte >> 6));
        result += static_cast<char>(0x80 | (byte & 0x3F));
    }
    return result;
}
