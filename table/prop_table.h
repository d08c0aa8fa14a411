// The font block as the game keeps it: three fonts of 192 proportional
// values and one unproportional value each, 1158 bytes, little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kFontCount = 3;
constexpr int kPropCount = 192;
constexpr std::size_t kFontPropsBytes = 386;
constexpr std::size_t kUnpropByteInFont = 384;
constexpr std::size_t kPropTableBytes = 1158;

struct FontProps {
    std::uint16_t prop[kPropCount];
    std::uint16_t unprop;
};

struct PropTable {
    FontProps font[kFontCount];
};

static_assert(sizeof(PropTable) == kPropTableBytes, "the block has no padding");

// The console editor's one table, zero at start.
extern PropTable propTable;

// Titles printed above each font in the table text, by font id.
extern const char* const FontLabels[kFontCount];

// One label character per prop position (no NUL inside; not a C string).
extern const unsigned char CharLegend[kPropCount];

// Byte position of a value inside the block layout.
constexpr std::size_t propByteOffset(int font, int position) {
    return kFontPropsBytes * static_cast<std::size_t>(font) + 2 * static_cast<std::size_t>(position);
}
constexpr std::size_t unpropByteOffset(int font) {
    return kFontPropsBytes * static_cast<std::size_t>(font) + kUnpropByteInFont;
}

// The block layout as raw bytes, independent of the host's byte order.
void tableToBytes(const PropTable& table, unsigned char bytes[kPropTableBytes]);
void tableFromBytes(PropTable& table, const unsigned char bytes[kPropTableBytes]);

// The 16-bit value whose low byte lies at byteOffset (even, below 1158).
std::uint16_t tableValueAt(const PropTable& table, std::size_t byteOffset);
