/*
 * Stamps a path through stat; any failure counts as missing.
 */
#include <sys/stat.h>

#include "file_stamp.h"

FileStamp stampOf(const char* path) {
    struct stat status {};
    if (stat(path, &status) != 0) return FileStamp{false, 0, 0};
    // Nanoseconds tell apart saves within one second.
    const auto nanoseconds = static_cast<std::uint64_t>(status.st_mtim.tv_sec) * 1000000000u +
                             static_cast<std::uint64_t>(status.st_mtim.tv_nsec);
    return FileStamp{true, static_cast<std::uint64_t>(status.st_size), nanoseconds};
}
