// Bytes of a file read on demand, so that nothing needs the whole file in
// memory: a callback plus its context, like TableSource.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct FileBytes {
    // Copies length bytes from offset; false when they are not all in the file
    // or a read failed.
    bool (*read)(const void* context, std::uint64_t offset, unsigned char* bytes, std::size_t length);
    const void* context;
    std::uint64_t size;
};

// An open file. size stays 0 when the file's size cannot be told.
FileBytes fileBytesOf(std::FILE* file);

// Bytes already in memory.
struct ByteSpan {
    const unsigned char* data;
    std::size_t size;
};
FileBytes fileBytesOf(const ByteSpan& span);
