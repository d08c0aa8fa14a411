// Answers typed at the console, one line each, read as signed 32-bit numbers.
#pragma once
#include <cstdint>

constexpr std::size_t kAnswerBytes = 512;

// Leading white space, an optional sign, decimal digits; 0 without digits;
// clamped to the signed 32-bit limits.
std::int32_t answerToNumber(const char* answer);

// Reads one answer (at most 511 characters of a line) from standard input.
// False at the end of the input.
bool readAnswer(std::int32_t& number);
