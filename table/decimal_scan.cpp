/*
 * Reads a signed decimal by hand and moves the caller's pointer only once a digit was found, so a
 * failed scan leaves both arguments untouched.
 */
#include "decimal_scan.h"

namespace {

bool isScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool scanDecimalLowBits(const char*& text, std::uint32_t& lowBits) {
    const char* p = text;
    while (isScanSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (!isDigit(*p)) return false;
    std::uint32_t value = 0;  // unsigned: wraps modulo 2^32, never overflows
    for (; isDigit(*p); ++p) value = value * 10u + static_cast<std::uint32_t>(*p - '0');
    // Negation wraps as well: "-1" gives 0xFFFFFFFF, whose low 16 bits are 0xFFFF.
    lowBits = negative ? 0u - value : value;
    text = p;
    return true;
}
