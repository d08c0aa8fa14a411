// What the plain-text files the programs read and write share: the words of
// a setting line, and characters written as UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The words of a line: runs of characters other than blanks, tabs and CRs.
std::vector<std::string> wordsOfLine(const std::string& line);

// Appends code point c as UTF-8.
void appendUtf8(std::string& out, std::uint32_t c);
