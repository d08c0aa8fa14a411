// Which names a table text written through the page may have.
#pragma once
#include <string>

// 1 to 64 characters of letters, digits, '-', '_', '.' and space, not
// starting with '.', ending in ".txt" or ".dat" (any case), and not the
// target list "IntrvlAddr.dat" (any case). So a name never leaves the folder.
bool isAcceptedTableName(const std::string& name);
