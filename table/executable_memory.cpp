/*
 * Answers the host memory reads from one executable, held in state shared by the whole file.
 * Before serveExecutableAsMemory, and again after stopServingExecutable, no range is readable.
 * Both reads go through forEachRun, which splits a range where mapped runs end and hands each
 * piece to a callback.
 */
#include "executable_memory.h"

#include <cstring>

#include "host_memory.h"

namespace {

FileBytes servedFile{};
const PeImage* servedImage = nullptr;

// Calls visit(run, length, done) for each mapped run of the range, in memory
// order; false as soon as a byte lies in no section.
template <typename Visit>
bool forEachRun(std::uintptr_t address, std::size_t length, Visit visit) {
    // Subtracting avoids a sum that could wrap: address 0xFFFFFFF0 allows at most 15 bytes.
    if (servedImage == nullptr || address > 0xFFFFFFFFu || length > 0xFFFFFFFFu - address) return false;
    std::size_t done = 0;
    while (done < length) {
        MappedRun run{};
        if (!mappedRunOfAddress(*servedImage, static_cast<std::uint32_t>(address + done), run)) return false;
        // A run may reach beyond the range, so the piece is cut to what is still wanted.
        const std::size_t piece = run.length < length - done ? run.length : length - done;
        if (!visit(run, piece, done)) return false;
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
    return forEachRun(address, length, [](const MappedRun&, std::size_t, std::size_t) { return true; });
}

void hostCopyBytes(std::uintptr_t address, unsigned char* bytes, std::size_t length) {
    const bool copied = forEachRun(address, length, [bytes](const MappedRun& run, std::size_t piece, std::size_t done) {
        if (run.fromFile) return servedFile.read(servedFile.context, run.fileOffset, bytes + done, piece);
        std::memset(bytes + done, 0, piece);
        return true;
    });
    // A failure midway may leave some bytes copied; clearing the whole buffer keeps a partial
    // result from passing as data.
    if (!copied) std::memset(bytes, 0, length);
}
