// Tables the tests share, and where the reviewed files lie.
#pragma once
#include <cstdint>
#include <string>

#include "prop_table.h"

namespace testsamples {

// Every width of value from 0 to 65535, different in every font.
PropTable variedTable();

// A table of pseudo-random values from the given seed.
PropTable randomTable(std::uint32_t seed);

// A table holding the same value everywhere.
PropTable uniformTable(std::uint16_t value);

std::string goldenPath(const std::string& name);

// The table's 1158 bytes in the block layout.
std::string blockBytes(const PropTable& table);

// The table the substitute game executables carry for a build.
PropTable substituteTable(int build);

// The table text the writer makes for table under headerName.
std::string tableText(const PropTable& table, const std::string& headerName);

}  // namespace testsamples
