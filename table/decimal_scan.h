// Number scanning as formatted %d input reads it (white space, sign, digits),
// without its overflow: the caller gets the number's low 32 bits, which hold
// the low 16 or 8 bits that the table keeps.
#pragma once
#include <cstdint>

// Scans one number at text; on success advances text past its digits.
bool scanDecimalLowBits(const char*& text, std::uint32_t& lowBits);
