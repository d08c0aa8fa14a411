// Which names of files in the game folder the page may use.
#pragma once
#include <string>

// 1 to 64 characters of letters, digits, '-', '_', '.' and space, not
// starting with '.', and no name Windows keeps for a device (CON, PRN, AUX,
// NUL, COM1 to COM9, LPT1 to LPT9, with any extension, in any case). So a
// name never leaves the folder.
bool isPlainFileName(const std::string& name);

// A plain file name (above) ending in ".txt" or ".dat" (any case), and not the
// target list "IntrvlAddr.dat" (any case). So a name never leaves the folder.
bool isAcceptedTableName(const std::string& name);
