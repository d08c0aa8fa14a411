// What tells the watcher that the live file changed: its size and the time
// of its last write.
#pragma once
#include <cstdint>

struct FileStamp {
    bool exists;
    std::uint64_t size;
    std::uint64_t lastWrite;  // in the platform's own units
};

FileStamp stampOf(const char* path);

bool sameStamp(const FileStamp& a, const FileStamp& b);
