// The export the exporter makes when the game loads it.
#pragma once
#include <cstdint>

constexpr const char* kLoadTimeExportFile = "fontsEXP.dat";

#include "prop_text_writer.h"

// The game's memory at address as the writer's source: each value is read
// from the game when its turn comes.
TableSource gameMemorySource(const std::uintptr_t& address);

// Writes the table text of the block at address in host memory to path (its
// header names "fontsEXP.dat"),
// reading each value as it is written. Nothing at all, not even the deletion
// of an older file, when no address is known (0) or the block is unreadable.
bool exportTableAt(std::uintptr_t address, const char* path);

// The table's address, fixed while the exporter's static data is initialised.
std::uintptr_t propTableAddress();

// Exports the game's table to "fontsEXP.dat" in the current folder.
void exportOnLoad();
