// Stores into the process's own memory on Linux: the range must be mapped
// (as /proc/self/maps tells); read-only pages get write access for the stores
// and their old protection back.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "host_memory_write.h"

namespace {

struct Mapping {
    std::uintptr_t start;
    std::uintptr_t end;
    int protection;
};

// The mapping that holds address, from /proc/self/maps.
bool mappingOf(std::uintptr_t address, Mapping& mapping) {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) return false;
    char line[512];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, maps) != nullptr) {
        unsigned long start = 0;
        unsigned long end = 0;
        char permissions[5] = "";
        if (std::sscanf(line, "%lx-%lx %4s", &start, &end, permissions) != 3) continue;
        if (address < start || address >= end) continue;
        mapping.start = start;
        mapping.end = end;
        mapping.protection = (permissions[0] == 'r' ? PROT_READ : 0) | (permissions[1] == 'w' ? PROT_WRITE : 0) |
                             (permissions[2] == 'x' ? PROT_EXEC : 0);
        found = true;
    }
    std::fclose(maps);
    return found;
}

void storeValues(std::uintptr_t address, const std::uint16_t* values, std::size_t count) {
    volatile std::uint16_t* target = reinterpret_cast<volatile std::uint16_t*>(address);
    for (std::size_t i = 0; i < count; ++i) target[i] = values[i];
}

// Stores the values that fall into one mapping.
bool writeWithinMapping(const Mapping& mapping, std::uintptr_t address, const std::uint16_t* values, std::size_t count) {
    if ((mapping.protection & PROT_WRITE) != 0) {
        storeValues(address, values, count);
        return true;
    }
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = address / page * page;
    const std::uintptr_t last = (address + count * 2 + page - 1) / page * page;
    void* pages = reinterpret_cast<void*>(first);
    if (mprotect(pages, last - first, mapping.protection | PROT_WRITE) != 0) return false;
    storeValues(address, values, count);
    mprotect(pages, last - first, mapping.protection);
    return true;
}

}  // namespace

bool hostWriteValues16(std::uintptr_t address, const std::uint16_t* values, std::size_t count) {
    const std::size_t length = count * sizeof(std::uint16_t);
    if (address % 2 != 0 || address + length < address) return false;
    // Every mapping of the range first, so that nothing is written when a part is missing.
    for (std::uintptr_t at = address; at < address + length;) {
        Mapping mapping{};
        if (!mappingOf(at, mapping)) return false;
        at = mapping.end;
    }
    std::size_t done = 0;
    while (done < count) {
        Mapping mapping{};
        const std::uintptr_t at = address + done * 2;
        if (!mappingOf(at, mapping)) return false;
        std::size_t inMapping = (mapping.end - at) / 2;
        if (inMapping > count - done) inMapping = count - done;
        if (!writeWithinMapping(mapping, at, values + done, inMapping)) return false;
        done += inMapping;
    }
    return true;
}
