#include "executable_memory.h"

#include <cstring>

#include "host_memory.h"

namespace {

FileBytes servedFile{};
const PeImage* servedImage = nullptr;

// Calls visit(fileOffset, length, done) for each run of file bytes of the
// range, in memory order; false as soon as a byte lies in no section's file data.
template <typename Visit>
bool forEachRun(std::uintptr_t address, std::size_t length, Visit visit) {
    if (servedImage == nullptr || address > 0xFFFFFFFFu || length > 0xFFFFFFFFu - address) return false;
    std::size_t done = 0;
    while (done < length) {
        std::uint32_t offset = 0;
        std::uint32_t runLength = 0;
        if (!fileRunOfAddress(*servedImage, static_cast<std::uint32_t>(address + done), offset, runLength)) return false;
        const std::size_t piece = runLength < length - done ? runLength : length - done;
        if (!visit(offset, piece, done)) return false;
        done += piece;
    }
    return true;
}

}  // namespace

void serveExecutableAsMemory(FileBytes file, const PeImage& image) {
    servedFile = file;
    servedImage = &image;
}

void stopServingExecutable() {
    servedFile = FileBytes{};
    servedImage = nullptr;
}

bool hostMemoryReadable(std::uintptr_t address, std::size_t length) {
    return forEachRun(address, length, [](std::uint32_t, std::size_t, std::size_t) { return true; });
}

void hostCopyBytes(std::uintptr_t address, unsigned char* bytes, std::size_t length) {
    const bool copied = forEachRun(address, length, [bytes](std::uint32_t offset, std::size_t piece, std::size_t done) {
        return servedFile.read(servedFile.context, offset, bytes + done, piece);
    });
    if (!copied) std::memset(bytes, 0, length);
}
