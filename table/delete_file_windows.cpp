#include "delete_file.h"

#include <windows.h>

// Wine reports success for a file it could not unlink (a folder without write
// access), so the file must also be gone.
bool deleteFileByName(const char* path) {
    return DeleteFileA(path) != 0 && GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES;
}
