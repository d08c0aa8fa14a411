/*
 * Removes the name; a file still open elsewhere lives until closed.
 */
#include "delete_file.h"

#include <unistd.h>

bool deleteFileByName(const char* path) { return unlink(path) == 0; }
