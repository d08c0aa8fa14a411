// The headers of a 32-bit PE executable, read from its file with every field
// and bound checked, and the translation of addresses into file offsets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PeSection {
    char name[9];
    std::uint32_t virtualAddress;   // relative to the image base
    std::uint32_t virtualSize;
    std::uint32_t rawOffset;        // in the file
    std::uint32_t initialisedSize;  // bytes of the section that the file holds
};

struct PeImage {
    std::uint32_t imageBase;
    std::vector<PeSection> sections;
};

// Reads the headers of file; on failure says why in error and returns false.
bool parsePeImage(const std::vector<unsigned char>& file, PeImage& image, std::string& error);

// The file offset of [address, address + length) in memory, when the whole
// range lies in the initialised data of one section.
bool fileOffsetOfAddress(const PeImage& image, std::uint32_t address, std::uint32_t length, std::uint32_t& offset);
