/*
 * Builds the temporary name: for "a.txt" and process 12, attempt 0 gives "a.txt.~12.tmp" and
 * attempt 3 gives "a.txt.~12-3.tmp".
 */
#include <cstdio>

#include "file_access.h"

bool temporaryPathBeside(const char* path, char* temporaryPath, std::size_t size, unsigned attempt) {
    const int length = attempt == 0 ? std::snprintf(temporaryPath, size, "%s.~%lu.tmp", path, processNumber())
                                    : std::snprintf(temporaryPath, size, "%s.~%lu-%u.tmp", path, processNumber(), attempt);
    // snprintf returns the untruncated length without the terminator, so a length equal to size
    // was cut.
    return length > 0 && static_cast<std::size_t>(length) < size;
}
