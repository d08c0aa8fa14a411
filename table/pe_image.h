// The headers of a 32-bit PE executable, read from its file with every field
// and bound checked, and the file bytes behind an address as the Windows
// loader maps them.
#pragma once
#include <cstdint>
#include <string>

#include "file_bytes.h"

constexpr std::uint16_t kMaxPeSections = 96;

struct PeSection {
    char name[9];
    std::uint32_t virtualAddress;   // relative to the image base
    std::uint32_t virtualSize;
    std::uint32_t rawOffset;        // in the file, rounded down to 0x200 as the loader does
    std::uint32_t initialisedSize;  // bytes of the section that the file holds
};

struct PeImage {
    std::uint32_t imageBase;
    std::uint16_t sectionCount;
    PeSection sections[kMaxPeSections];
};

// Reads the headers of file; on failure says why in error and returns false.
bool parsePeImage(FileBytes file, PeImage& image, std::string& error);

// A stretch of a section in memory from some address on: bytes of the file,
// or the zeros the loader fills in beyond a section's file data.
struct MappedRun {
    bool fromFile;
    std::uint32_t fileOffset;  // where the bytes start in the file, when fromFile
    std::uint32_t length;      // bytes of the same kind and section from the address on
};

// The run that holds address; false outside every section.
bool mappedRunOfAddress(const PeImage& image, std::uint32_t address, MappedRun& run);

// The file offset of [address, address + length) in memory, when the whole
// range lies in initialised data and in one run of the file's bytes (it may
// span sections that follow each other both in memory and in the file).
bool fileOffsetOfAddress(const PeImage& image, std::uint32_t address, std::uint32_t length, std::uint32_t& offset);

// True when the image has a section of that name.
bool hasSectionNamed(const PeImage& image, const char* name);
