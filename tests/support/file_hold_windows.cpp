/*
 * Opens an existing file with a share mode of zero, so that other opens for reading or writing
 * fail until release or the destructor closes the handle.
 */
#include <windows.h>

#include "file_hold.h"

namespace testsupport {

FileHold::FileHold(const std::string& path) : path_(path), holds_(false), handle_(nullptr) {
    HANDLE file = CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    handle_ = file;
    holds_ = true;
}

FileHold::~FileHold() { release(); }

void FileHold::release() {
    if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
    holds_ = false;
}

}  // namespace testsupport
