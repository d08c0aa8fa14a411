/*
 * Stamps a path from its attributes; any failure counts as missing.
 */
#include <windows.h>

#include "file_stamp.h"

FileStamp stampOf(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path, GetFileExInfoStandard, &data) == 0) return FileStamp{false, 0, 0};
    // Joins two 32-bit halves: high 1 and low 5 give 4294967301.
    const std::uint64_t size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    const std::uint64_t lastWrite =
        (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return FileStamp{true, size, lastWrite};
}
