// What the plain-text files the programs read and write share: their setting
// lines as words, and characters written as UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A line of a settings file (style files, uses files): its number from 1 and
// its words, runs of characters other than blanks, tabs and CRs.
struct SettingLine {
    int number;
    std::vector<std::string> words;
};

// The lines of text that hold words, what follows a '#' on a line left out.
std::vector<SettingLine> settingLinesOf(const std::string& text);

// Appends code point c as UTF-8.
void appendUtf8(std::string& out, std::uint32_t c);
