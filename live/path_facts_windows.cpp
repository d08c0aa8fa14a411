#include <windows.h>

#include "path_facts.h"

PathFacts factsOf(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path, GetFileExInfoStandard, &data) == 0) {
        switch (GetLastError()) {
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND: return PathFacts{PathKind::missing, 0};
            // What Wine says of a FIFO or a device in the folder.
            case ERROR_INVALID_PARAMETER: return PathFacts{PathKind::other, 0};
            // Anything else is for the open to find out, and retried while it fails.
            default: return PathFacts{PathKind::regular, 0};
        }
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathFacts{PathKind::folder, 0};
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) return PathFacts{PathKind::other, 0};
    const std::uint64_t size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return PathFacts{PathKind::regular, size};
}

bool currentFolder(char* folder, std::size_t size) {
    const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(size), folder);
    return length > 0 && length < size;
}

char pathSeparator() { return '\\'; }

bool moveUnlessPresent(const char* from, const char* to) { return MoveFileExA(from, to, 0) != 0; }
