// Memory images laid out as the game builds lay out theirs.
#pragma once
#include <cstdint>

#include "game_build.h"
#include "prop_table.h"

namespace testsupport {

constexpr std::uintptr_t kImageBase = 0x470000;
constexpr std::uintptr_t kImageEnd = 0x610000;

// An empty image over the game's range, with a fresh build cache.
void resetGameMemory();

void pokeWord(std::uintptr_t address, std::uint32_t word);
void pokeByte(std::uintptr_t address, std::uint8_t byte);
void pokeTable(std::uintptr_t address, const PropTable& table);

// The signature bytes of builds 1 to 4, without any table.
void pokeBuildSignature(GameBuild build);

}  // namespace testsupport
