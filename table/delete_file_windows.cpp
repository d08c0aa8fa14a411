#include "delete_file.h"

#include <windows.h>

bool deleteFileByName(const char* path) { return DeleteFileA(path) != 0; }
