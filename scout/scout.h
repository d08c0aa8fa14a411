// What Glyphscout prints and appends for an executable whose table it found.
#pragma once
#include <string>

#include "table_in_executable.h"

// The target list line for a finding: name, the path as given, 0x and the offset.
std::string targetLineOf(const TableFinding& finding, const char* path);

// True when the target list can hold path: no blanks, commas, control or high bytes, at most 255 bytes.
bool pathFitsTargetList(const char* path);
