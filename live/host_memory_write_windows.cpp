// Stores into the game's own memory on Windows: the range must be committed;
// a read-only page gets write access for its stores and its old protection back.
#include <windows.h>

#include "host_memory_write.h"

namespace {

constexpr std::uintptr_t kPageBytes = 0x1000;

bool isWritableProtection(DWORD protect) {
    const DWORD writable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return (protect & writable) != 0;
}

// The same access with writing added, executable pages staying executable.
DWORD withWriting(DWORD protect) {
    const DWORD executable = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return (protect & executable) != 0 ? PAGE_EXECUTE_READWRITE : PAGE_READWRITE;
}

bool pageProtection(std::uintptr_t page, DWORD& protect) {
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(reinterpret_cast<const void*>(page), &region, sizeof region) == 0) return false;
    if (region.State != MEM_COMMIT || (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0) return false;
    protect = region.Protect;
    return true;
}

void storeValues(std::uintptr_t address, const std::uint16_t* values, std::size_t count) {
    volatile std::uint16_t* target = reinterpret_cast<volatile std::uint16_t*>(address);
    for (std::size_t i = 0; i < count; ++i) target[i] = values[i];
}

}  // namespace

bool hostWriteValues16(std::uintptr_t address, const std::uint16_t* values, std::size_t count) {
    const std::uintptr_t end = address + count * sizeof(std::uint16_t);
    if (address % 2 != 0 || end < address) return false;
    const std::uintptr_t firstPage = address / kPageBytes * kPageBytes;
    // Every page committed first, so that nothing is written when a part is missing.
    for (std::uintptr_t page = firstPage; page < end; page += kPageBytes) {
        DWORD protect = 0;
        if (!pageProtection(page, protect)) return false;
    }
    for (std::uintptr_t page = firstPage; page < end; page += kPageBytes) {
        const std::uintptr_t from = page > address ? page : address;
        const std::uintptr_t to = page + kPageBytes < end ? page + kPageBytes : end;
        const std::uint16_t* pageValues = values + (from - address) / 2;
        const std::size_t pageCount = (to - from) / 2;
        DWORD protect = 0;
        if (!pageProtection(page, protect)) return false;
        if (isWritableProtection(protect)) {
            storeValues(from, pageValues, pageCount);
            continue;
        }
        DWORD old = 0;
        if (VirtualProtect(reinterpret_cast<void*>(page), kPageBytes, withWriting(protect), &old) == 0) return false;
        storeValues(from, pageValues, pageCount);
        DWORD unused = 0;
        VirtualProtect(reinterpret_cast<void*>(page), kPageBytes, old, &unused);
    }
    return true;
}
