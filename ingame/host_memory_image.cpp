#include "host_memory_image.h"

#include "host_memory.h"
#include "host_memory_write.h"

namespace {

struct MemoryRegion {
    std::uintptr_t base;
    std::vector<unsigned char> bytes;
};

std::vector<MemoryRegion> memoryImage;
std::vector<std::uintptr_t> readsServed;
std::size_t writesTaken = 0;
bool writesRefused = false;

// The region holding all of [address, address + length), or nullptr.
MemoryRegion* regionOf(std::uintptr_t address, std::size_t length) {
    for (MemoryRegion& region : memoryImage) {
        if (address >= region.base && address - region.base <= region.bytes.size() &&
            length <= region.bytes.size() - (address - region.base)) {
            return &region;
        }
    }
    return nullptr;
}

}  // namespace

void clearMemoryImage() {
    memoryImage.clear();
    readsServed.clear();
    writesTaken = 0;
    writesRefused = false;
}

std::size_t memoryImageWrites() { return writesTaken; }

void refuseMemoryImageWrites(bool refuse) { writesRefused = refuse; }

bool hostWriteValues16(std::uintptr_t address, const std::uint16_t* values, std::size_t count) {
    MemoryRegion* region = regionOf(address, count * 2);
    if (region == nullptr || writesRefused || address % 2 != 0) return false;
    ++writesTaken;
    for (std::size_t i = 0; i < count; ++i) {
        region->bytes[address - region->base + 2 * i] = static_cast<unsigned char>(values[i] & 0xFF);
        region->bytes[address - region->base + 2 * i + 1] = static_cast<unsigned char>(values[i] >> 8);
    }
    return true;
}

void addMemoryRegion(std::uintptr_t base, std::size_t length) {
    memoryImage.push_back(MemoryRegion{base, std::vector<unsigned char>(length, 0)});
}

void pokeMemoryImage(std::uintptr_t address, const unsigned char* bytes, std::size_t length) {
    MemoryRegion* region = regionOf(address, length);
    if (region == nullptr) return;
    for (std::size_t i = 0; i < length; ++i) region->bytes[address - region->base + i] = bytes[i];
}

const std::vector<std::uintptr_t>& memoryImageReads() { return readsServed; }

bool hostMemoryReadable(std::uintptr_t address, std::size_t length) { return regionOf(address, length) != nullptr; }

void hostCopyBytes(std::uintptr_t address, unsigned char* bytes, std::size_t length) {
    readsServed.push_back(address);
    const MemoryRegion* region = regionOf(address, length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = region != nullptr ? region->bytes[address - region->base + i] : 0;
}
