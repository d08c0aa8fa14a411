/*
 * Two missing files match, as stampOf gives both zeros.
 */
#include "file_stamp.h"

bool sameStamp(const FileStamp& a, const FileStamp& b) {
    return a.exists == b.exists && a.size == b.size && a.lastWrite == b.lastWrite;
}
