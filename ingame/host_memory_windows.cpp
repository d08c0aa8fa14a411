// The exporter's own process on Windows. Pages are checked with VirtualQuery
// first: in a process that is not the game, the probed addresses may be
// reserved but not committed, and touching them would crash the host.
#include "host_memory.h"

#include <windows.h>

#include <cstring>

namespace {

bool isReadableProtection(DWORD protect) {
    if ((protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0) return false;
    const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                           PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return (protect & readable) != 0;
}

}  // namespace

bool hostMemoryReadable(std::uintptr_t address, std::size_t length) {
    if (length == 0) return true;
    if (address + length < address) return false;
    const std::uintptr_t end = address + length;
    for (std::uintptr_t at = address; at < end;) {
        MEMORY_BASIC_INFORMATION region;
        if (VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof region) == 0) return false;
        if (region.State != MEM_COMMIT || !isReadableProtection(region.Protect)) return false;
        const auto regionEnd = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
        if (regionEnd <= at) return false;
        at = regionEnd;
    }
    return true;
}

void hostCopyBytes(std::uintptr_t address, unsigned char* bytes, std::size_t length) {
    std::memcpy(bytes, reinterpret_cast<const void*>(address), length);
}
