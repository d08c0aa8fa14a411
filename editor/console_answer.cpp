/*
 * Turns one typed line into a signed 32-bit number: readAnswer fetches the line, and
 * answerToNumber scans it once from the left, stopping at the first character that is no digit.
 */
#include "console_answer.h"

#include <cstdio>

namespace {

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::int32_t answerToNumber(const char* answer) {
    const char* p = answer;
    while (isWhiteSpace(*p)) ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    // Magnitude up to 2^31, the largest any clamped result needs.
    const std::int64_t limit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        // Clamping after each digit keeps the next product far inside 64 bits, however many digits
        // follow.
        if (magnitude > limit) magnitude = limit;
    }
    if (negative) return static_cast<std::int32_t>(-magnitude);
    return static_cast<std::int32_t>(magnitude == limit ? limit - 1 : magnitude);
}

bool readAnswer(std::int32_t& number) {
    char answer[kAnswerBytes];
    // The rest of a longer line stays in the stream and is read as the next answer.
    if (std::fgets(answer, sizeof answer, stdin) == nullptr) return false;
    number = answerToNumber(answer);
    return true;
}
