/*
 * Puts the page in a randomly named folder, and removes both on request or when the console ends
 * the program. createOpenerPage gets the folder from createFolder, writes the page, closes it, and
 * then registers removeOnConsoleEnd with static copies of the paths. Windows runs that handler on
 * a thread of its own, so pagePending is changed through InterlockedExchange.
 */
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "opener_page.h"
#include "system_message.h"
#include "system_random.h"

namespace {

char pendingFile[MAX_PATH + 1];
char pendingFolder[MAX_PATH + 1];
volatile LONG pagePending = 0;

// Ctrl+C, Ctrl+Break, the console closed or the user logging off: the page
// goes, and the default handler ends the program.
BOOL WINAPI removeOnConsoleEnd(DWORD) {
    // Taking the flag and clearing it in one step lets a single handler call do the removal.
    if (InterlockedExchange(&pagePending, 0) != 0) {
        DeleteFileA(pendingFile);
        RemoveDirectoryA(pendingFolder);
    }
    return FALSE;
}

// A folder of the user's temporary folder under a new random name: the
// temporary folder is the user's own, and so is what is made in it.
bool createFolder(std::string& folder, std::string& why) {
    char temporary[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof temporary, temporary);
    // A result above MAX_PATH is the size the buffer would have needed; the buffer then holds no
    // path.
    if (length == 0 || length > MAX_PATH) {
        why = "the temporary folder is not known";
        return false;
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        unsigned char bytes[8];
        if (!systemRandomBytes(bytes, sizeof bytes)) {
            why = "the system's random source gives nothing";
            return false;
        }
        // GetTempPathA ends its path with a backslash, so the name follows directly.
        std::string name = std::string(temporary) + "glyphstudio-";
        for (unsigned char byte : bytes) {
            // High half first: the byte 0xA7 adds "a7", and eight bytes add 16 digits.
            name += "0123456789abcdef"[byte >> 4];
            name += "0123456789abcdef"[byte & 15];
        }
        if (CreateDirectoryA(name.c_str(), nullptr) != 0) {
            folder = name;
            return true;
        }
        // Only a name already taken is worth another try; a different error would come again.
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    why = systemMessage(GetLastError());
    return false;
}

}  // namespace

bool createOpenerPage(const std::string& address, OpenerPage& page, std::string& why) {
    if (!createFolder(page.folder, why)) return false;
    page.file = page.folder + "\\open.html";
    HANDLE file = CreateFileA(page.file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        why = systemMessage(GetLastError());
        RemoveDirectoryA(page.folder.c_str());
        page = OpenerPage{};
        return false;
    }
    const std::string text = openerPageText(address);
    DWORD written = 0;
    const bool whole = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0 &&
                       written == text.size();
    // Kept because CloseHandle may replace the last error.
    const DWORD error = GetLastError();
    if (CloseHandle(file) == 0 || !whole) {
        why = systemMessage(whole ? GetLastError() : error);
        removeOpenerPage(page);
        return false;
    }
    // Paths too long for the copies get no handler; the page still works and removeOpenerPage
    // still removes it.
    if (page.file.size() < sizeof pendingFile && page.folder.size() < sizeof pendingFolder) {
        std::memcpy(pendingFile, page.file.c_str(), page.file.size() + 1);
        std::memcpy(pendingFolder, page.folder.c_str(), page.folder.size() + 1);
        // Raised once both paths are complete, before the handler can be called for them.
        InterlockedExchange(&pagePending, 1);
        SetConsoleCtrlHandler(removeOnConsoleEnd, TRUE);
    }
    return true;
}

void removeOpenerPage(OpenerPage& page) {
    if (page.folder.empty()) return;
    InterlockedExchange(&pagePending, 0);
    DeleteFileA(page.file.c_str());
    RemoveDirectoryA(page.folder.c_str());
    page = OpenerPage{};
}
