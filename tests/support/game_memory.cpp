/*
 * Fills the memory image with signature bytes and property tables for the tests. resetGameMemory
 * comes first, since it clears the image before adding the region from kImageBase to kImageEnd.
 */
#include "game_memory.h"

#include "host_memory_image.h"

namespace testsupport {

void resetGameMemory() {
    clearMemoryImage();
    addMemoryRegion(kImageBase, kImageEnd - kImageBase);
    // A build found in an earlier image would otherwise outlive it.
    gameBuildCache = kBuildUndetermined;
}

void pokeWord(std::uintptr_t address, std::uint32_t word) {
    // Lowest byte first whatever the host's byte order: 0xDD61E800 is stored as 00 E8 61 DD.
    const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                    static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
    pokeMemoryImage(address, bytes, sizeof bytes);
}

void pokeByte(std::uintptr_t address, std::uint8_t byte) { pokeMemoryImage(address, &byte, 1); }

void pokeTable(std::uintptr_t address, const PropTable& table) {
    unsigned char bytes[kPropTableBytes];
    tableToBytes(table, bytes);
    pokeMemoryImage(address, bytes, sizeof bytes);
}

void pokeBuildSignature(GameBuild build) {
    switch (build) {
        case 1: pokeWord(0x47AEB9, 0xDD61E800); pokeByte(0x5C1E70, 0x55); break;
        case 2: pokeWord(0x47AEB9, 0x005F3428); pokeByte(0x5C2130, 0x55); break;
        case 3: pokeWord(0x47AEB9, 0x00600428); pokeByte(0x5C6FD0, 0x55); break;
        case 4: pokeByte(0x4A1250, 0x10); break;
        default: break;
    }
}

}  // namespace testsupport
