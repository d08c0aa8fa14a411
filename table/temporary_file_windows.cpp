#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <string>

#include "system_message.h"
#include "temporary_file_system.h"
#include "whole_file.h"

// Windows XP has no symbolic links to files; a target is written as named.
bool destinationOfLinks(const char* path, std::string& destination, std::string&) {
    destination = path;
    return true;
}

std::FILE* createNewFile(const char* path, bool& nameTaken, std::string& why) {
    nameTaken = false;
    // CREATE_NEW fails on any existing name, a link or a junction too.
    HANDLE handle = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        nameTaken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        why = systemMessage(error);
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (descriptor < 0) {
        why = "no file descriptor is free";
        CloseHandle(handle);
        DeleteFileA(path);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "wb");
    if (file == nullptr) {
        why = "no file stream is free";
        _close(descriptor);
        DeleteFileA(path);
    }
    return file;
}

// The attributes that matter (read-only) make the rename fail, which says so.
bool keepPermissionsOf(const char*, std::FILE*, std::string&) { return true; }

bool renameOver(const char* to, const char* from, std::string& why) {
    // A program that holds the target open without sharing its deletion (a
    // virus scanner, an editor reading it) makes the rename fail for a moment:
    // tried again for about a second. A read-only target fails at once.
    constexpr int kTries = 20;
    constexpr DWORD kPauseMilliseconds = 50;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0) return true;
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesA(to);
        const bool held = (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                           error == ERROR_LOCK_VIOLATION) &&
                          attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0 &&
                          (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        if (!held || attempt == kTries) {
            why = systemMessage(error);
            return false;
        }
        Sleep(kPauseMilliseconds);
    }
}

bool renameWithoutReplacing(const char* to, const char* from, bool& nameTaken, std::string& why) {
    nameTaken = false;
    // Without MOVEFILE_REPLACE_EXISTING an existing name (a link too) makes it fail.
    if (MoveFileExA(from, to, 0) != 0) return true;
    const DWORD error = GetLastError();
    nameTaken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
    why = systemMessage(error);
    return false;
}

std::string writeFailureText() {
    const int cause = errno != 0 ? errno : EIO;
    return std::strerror(cause == EINVAL ? ENOSPC : cause);
}

bool makeFolder(const char* path, std::string& why) {
    if (CreateDirectoryA(path, nullptr) != 0) return true;
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesA(path);
    if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return true;
    }
    why = error == ERROR_ALREADY_EXISTS ? "a file of that name is in the way" : systemMessage(error);
    return false;
}
