/*
 * Reads a PE file's headers from a buffer and translates memory addresses into file offsets.
 * parsePeImage follows the chain from the MZ header to the PE header, the optional header and the
 * section table, checking each range before reading it. The sections it stores are what
 * fileOffsetOfAddress searches, so parsing must have succeeded first.
 */
#include "pe_image.h"

#include <cstring>

namespace {

constexpr std::uint16_t kMachineI386 = 0x14C;
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::size_t kDosHeaderBytes = 64;
constexpr std::size_t kCoffHeaderBytes = 20;
constexpr std::size_t kSectionHeaderBytes = 40;
constexpr std::uint16_t kMaxSections = 96;
constexpr std::size_t kPe32ImageBaseField = 28;

// Little-endian reads; the caller has checked the bounds.
std::uint16_t read16(const std::vector<unsigned char>& file, std::size_t at) {
    return static_cast<std::uint16_t>(file[at] | (file[at + 1] << 8));
}

std::uint32_t read32(const std::vector<unsigned char>& file, std::size_t at) {
    return static_cast<std::uint32_t>(read16(file, at)) | (static_cast<std::uint32_t>(read16(file, at + 2)) << 16);
}

// Subtracting from the size avoids a sum that could wrap. In a file of 100 bytes, a length of 20
// at 90 fails because only 10 remain.
bool fits(const std::vector<unsigned char>& file, std::uint64_t at, std::uint64_t length) {
    return at <= file.size() && length <= file.size() - at;
}

// Returns false so that a caller can set the message and leave in one statement.
bool fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

// The caller has checked that the whole section header lies in the file.
bool readSection(const std::vector<unsigned char>& file, std::size_t at, PeSection& section, std::string& error) {
    std::memcpy(section.name, &file[at], 8);
    // A name of eight characters has no terminator in the file, hence the ninth byte.
    section.name[8] = '\0';
    section.virtualSize = read32(file, at + 8);
    section.virtualAddress = read32(file, at + 12);
    // The smaller of the two sizes is kept below: 0x1400 raw with 0x1234 virtual gives 0x1234, and
    // 0x1000 raw with 0x3000 virtual gives 0x1000. A virtual size of zero leaves the raw size.
    const std::uint32_t rawSize = read32(file, at + 16);
    section.rawOffset = read32(file, at + 20);
    if (rawSize > 0 && !fits(file, section.rawOffset, rawSize)) {
        return fail(error, std::string("section ") + section.name + " runs past the end of the file");
    }
    // The file may pad a section's data beyond its size in memory.
    section.initialisedSize = section.virtualSize != 0 && section.virtualSize < rawSize ? section.virtualSize : rawSize;
    // Added in 64 bits, as a 32-bit sum could wrap and pass the test.
    if (static_cast<std::uint64_t>(section.virtualAddress) + section.initialisedSize > 0xFFFFFFFFu) {
        return fail(error, std::string("section ") + section.name + " lies beyond 4 GiB");
    }
    return true;
}

}  // namespace

bool parsePeImage(const std::vector<unsigned char>& file, PeImage& image, std::string& error) {
    // The 64 bytes required here also cover the four read at 0x3C.
    if (!fits(file, 0, kDosHeaderBytes) || file[0] != 'M' || file[1] != 'Z') return fail(error, "not an executable (no MZ header)");
    const std::uint32_t peAt = read32(file, 0x3C);
    if (!fits(file, peAt, 4 + kCoffHeaderBytes)) return fail(error, "the PE header lies outside the file");
    if (std::memcmp(&file[peAt], "PE\0\0", 4) != 0) return fail(error, "no PE signature");
    const std::size_t coffAt = peAt + 4;
    if (read16(file, coffAt) != kMachineI386) return fail(error, "not a 32-bit x86 executable");
    const std::uint16_t sectionCount = read16(file, coffAt + 2);
    const std::uint16_t optionalBytes = read16(file, coffAt + 16);
    if (sectionCount == 0 || sectionCount > kMaxSections) return fail(error, "implausible number of sections");

    const std::size_t optionalAt = coffAt + kCoffHeaderBytes;
    // The declared size must reach past the image base field, which covers the magic number at the
    // start as well.
    if (optionalBytes < kPe32ImageBaseField + 4 || !fits(file, optionalAt, optionalBytes)) {
        return fail(error, "the optional header is missing or cut short");
    }
    if (read16(file, optionalAt) != kPe32Magic) return fail(error, "not a PE32 (32-bit) optional header");
    image.imageBase = read32(file, optionalAt + kPe32ImageBaseField);

    // The table follows the optional header at its declared size, which can differ between files.
    const std::size_t sectionsAt = optionalAt + optionalBytes;
    if (!fits(file, sectionsAt, static_cast<std::uint64_t>(sectionCount) * kSectionHeaderBytes)) {
        return fail(error, "the section table runs past the end of the file");
    }
    image.sections.clear();
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
        PeSection section{};
        // A failure here leaves image with the sections read so far, so it is not to be used after
        // false.
        if (!readSection(file, sectionsAt + i * kSectionHeaderBytes, section, error)) return false;
        image.sections.push_back(section);
    }
    return true;
}

// With image base 0x400000 and a section at 0x1000 stored at 0x400, address 0x401010 is 0x10 into
// the section and gives offset 0x410.
bool fileOffsetOfAddress(const PeImage& image, std::uint32_t address, std::uint32_t length, std::uint32_t& offset) {
    if (address < image.imageBase) return false;
    const std::uint64_t relative = address - image.imageBase;
    for (const PeSection& section : image.sections) {
        if (relative < section.virtualAddress) continue;
        const std::uint64_t into = relative - section.virtualAddress;
        // A range that runs into the part of a section not held in the file has no offset, so it
        // is not matched.
        if (into + length > section.initialisedSize) continue;
        offset = static_cast<std::uint32_t>(section.rawOffset + into);
        return true;
    }
    return false;
}
