// Which names of files in the game folder the page may use.
#pragma once
#include <string>

// 1 to 64 characters of letters, digits, '-', '_', '.' and space, not
// starting with '.'. So a name never leaves the folder.
bool isPlainFileName(const std::string& name);

// 1 to 64 characters of letters, digits, '-', '_', '.' and space, not
// starting with '.', ending in ".txt" or ".dat" (any case), and not the
// target list "IntrvlAddr.dat" (any case). So a name never leaves the folder.
bool isAcceptedTableName(const std::string& name);
