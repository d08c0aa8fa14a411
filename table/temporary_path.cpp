#include <cstdio>

#include "file_access.h"

bool temporaryPathBeside(const char* path, char* temporaryPath, std::size_t size) {
    const int length = std::snprintf(temporaryPath, size, "%s.~%lu.tmp", path, processNumber());
    return length > 0 && static_cast<std::size_t>(length) < size;
}
