// The table text file that belongs to a target: its executable's base name plus ".txt".
#pragma once
#include <cstddef>

constexpr std::size_t kBaseNameBytes = 256;
constexpr std::size_t kTextFileNameBytes = 512;

// Drops a drive prefix, the folders and the extension: C:\Games\game.exe gives game.txt.
void deriveTextFileName(const char* executableName, char (&textFileName)[kTextFileNameBytes]);
