/*
 * Gives one read interface to an open file and to bytes in memory. Each fileBytesOf pairs a reader
 * with a borrowed context pointer, so the stream or the ByteSpan object itself must outlive the
 * result.
 */
#include "file_bytes.h"

#include <cstring>

namespace {

bool inRange(std::uint64_t size, std::uint64_t offset, std::size_t length) {
    // Comparing with the remainder avoids a sum that could overflow: size 10 and offset 8 allow 2
    // bytes.
    return offset <= size && length <= size - offset;
}

bool readFromFile(const void* context, std::uint64_t offset, unsigned char* bytes, std::size_t length) {
    auto* file = static_cast<std::FILE*>(const_cast<void*>(context));
    if (offset > 0x7FFFFFFF) return false;  // beyond what a 32-bit long file position reaches
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
    return std::fread(bytes, 1, length, file) == length;
}

bool readFromSpan(const void* context, std::uint64_t offset, unsigned char* bytes, std::size_t length) {
    const auto* span = static_cast<const ByteSpan*>(context);
    if (!inRange(span->size, offset, length)) return false;
    // An empty span may have null data, which memcpy must not get even for length 0.
    if (length > 0) std::memcpy(bytes, span->data + offset, length);
    return true;
}

}  // namespace

FileBytes fileBytesOf(std::FILE* file) {
    std::uint64_t size = 0;
    // Measuring leaves the position at the end; readFromFile seeks before it reads.
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long end = std::ftell(file);
        if (end > 0) size = static_cast<std::uint64_t>(end);
    }
    return FileBytes{readFromFile, file, size};
}

FileBytes fileBytesOf(const ByteSpan& span) { return FileBytes{readFromSpan, &span, span.size}; }
