#include "file_access.h"

const char* unopenedFileWhy(const char* path) {
    return pathExists(path) ? "cannot be opened (no regular file)" : "not found";
}
