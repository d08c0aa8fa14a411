// The widths a base dictionary goes with when no table text is named: the
// block of the executable that the current folder's IntrvlAddr.dat names,
// read as the editor reads it.
#pragma once
#include <string>

#include "prop_table.h"

// True with the block and which target gave it ("gta3.exe (IntrvlAddr.dat's
// target GTA3)"); false with why when the list names no executable that
// holds a whole block, or its executables hold different ones.
bool tableOfFolderTarget(PropTable& table, std::string& source, std::string& why);
