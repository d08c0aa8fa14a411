/*
 * Lists a folder through a wildcard search and moves the whole process into a folder, after which
 * relative names start from there.
 */
#include <windows.h>

#include "folder_listing.h"

bool listFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    WIN32_FIND_DATAA found;
    // The search delivers its first entry at once, so the loop handles an entry before it asks for
    // the next.
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        const DWORD attributes = found.dwFileAttributes;
        const bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const bool isDevice = (attributes & FILE_ATTRIBUTE_DEVICE) != 0;
        const bool isLink = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        entries.push_back(FolderEntry{name, isFolder, !isFolder && !isDevice, isLink});
    } while (FindNextFileA(search, &found) != 0);
    FindClose(search);
    return true;
}

bool enterFolder(const std::string& folder, std::string& absolute) {
    if (SetCurrentDirectoryA(folder.c_str()) == 0) return false;
    char path[MAX_PATH + 1];
    const DWORD length = GetCurrentDirectoryA(sizeof path, path);
    // For a buffer that is too small the call returns the size it needs, not the length written,
    // so a result above MAX_PATH means that path was not filled.
    if (length == 0 || length > MAX_PATH) return false;
    absolute = path;
    return true;
}
