// Handmade 32-bit PE files: sections at chosen addresses, file alignment
// 0x200 and section alignment 0x1000, so file offsets and addresses differ.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game_build.h"
#include "prop_table.h"

namespace testsupport {

struct PeSectionSpec {
    std::string name;
    std::uint32_t virtualAddress;  // relative to the image base
    std::uint32_t virtualSize;
    std::string data;              // what the file holds, padded to 0x200
};

constexpr std::uint32_t kPeImageBase = 0x400000;
constexpr std::uint32_t kPeHeaderAt = 0x80;

std::string makePeFile(const std::vector<PeSectionSpec>& sections, std::uint32_t imageBase = kPeImageBase);

// A PE laid out like a game build: its signature bytes and table at the
// build's addresses (builds 1 to 4), in four sections.
std::string makeGamePe(GameBuild build, const PropTable& table);

// The file offset makeGamePe gives the table.
std::uint32_t gamePeTableOffset(GameBuild build);

// The file offset makeGamePe gives a confirming byte's address.
std::uint32_t gamePeConfirmingOffset(std::uint32_t address);

}  // namespace testsupport
