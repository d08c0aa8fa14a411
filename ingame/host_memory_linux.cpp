// The exporter's own process on Linux, read through /proc/self/mem: a read of
// an unmapped address fails there instead of crashing the host.
#include "host_memory.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

bool readOwnMemory(std::uintptr_t address, unsigned char* bytes, std::size_t length) {
    const int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (memory < 0) return false;
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = pread(memory, bytes + done, length - done, static_cast<off_t>(address + done));
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    close(memory);
    return done == length;
}

}  // namespace

bool hostMemoryReadable(std::uintptr_t address, std::size_t length) {
    if (address + length < address || address > static_cast<std::uintptr_t>(INTPTR_MAX)) return false;
    unsigned char byte = 0;
    // Every page of the range, and its last byte.
    for (std::size_t at = 0; at < length; at += 4096) {
        if (!readOwnMemory(address + at, &byte, 1)) return false;
    }
    return length == 0 || readOwnMemory(address + length - 1, &byte, 1);
}

void hostCopyBytes(std::uintptr_t address, unsigned char* bytes, std::size_t length) {
    if (!readOwnMemory(address, bytes, length)) {
        for (std::size_t i = 0; i < length; ++i) bytes[i] = 0;
    }
}
