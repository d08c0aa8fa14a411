/*
 * Sorts a name by its attributes first and by a trial opening second, closing the handle at once.
 * Errors that mean absence are kept apart from the others, whose system message goes into why.
 */
#include <windows.h>

#include "file_opening.h"
#include "system_message.h"

namespace {

bool meansAbsent(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_BAD_NETPATH;
}

}  // namespace

FileOpening tryOpeningFolderFile(const std::string& name, std::string& why) {
    // Folders have to be sorted out before the opening: CreateFileA without backup semantics
    // refuses them with an access error, which would count as failed instead of absent.
    const DWORD attributes = GetFileAttributesA(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (meansAbsent(error)) return FileOpening::absent;
        why = systemMessage(error);
        return FileOpening::failed;
    }
    // A reparse point is a link (or a junction) to elsewhere.
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        return FileOpening::absent;
    }
    // Full sharing lets the opening succeed beside programs that have the file open for writing. A
    // link is opened itself, not followed.
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // The file can vanish between the two calls, so absence is looked for again.
        if (meansAbsent(error)) return FileOpening::absent;
        why = systemMessage(error);
        return FileOpening::failed;
    }
    // Device names (CON, NUL) open as character devices, not disk files.
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return disk ? FileOpening::opened : FileOpening::absent;
}

bool aFileCanBeOpened(std::string& why) {
    // CreateFileA opens a folder only with FILE_FLAG_BACKUP_SEMANTICS.
    HANDLE folder = CreateFileA(".", FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        why = systemMessage(GetLastError());
        return false;
    }
    CloseHandle(folder);
    return true;
}
