#include <windows.h>

#include "watcher.h"

namespace {

struct FolderNotification {
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool failed = false;
};

FolderNotification notification;
ChangeSource watched{};

// Every change in the folder wakes it, its own log among them: a look then
// finds the live file as it was and writes nothing, so no loop follows.
Wake waitForChange(void* context, int milliseconds) {
    auto& folder = *static_cast<FolderNotification*>(context);
    if (folder.failed) {
        Sleep(milliseconds == kWithoutLimit ? kLookAgainMilliseconds : static_cast<DWORD>(milliseconds));
        return Wake::quiet;
    }
    const DWORD result =
        WaitForSingleObject(folder.handle, milliseconds == kWithoutLimit ? INFINITE : static_cast<DWORD>(milliseconds));
    if (result == WAIT_TIMEOUT) return Wake::quiet;
    // Re-armed at once, so that a change made from here on wakes the next wait.
    if (result == WAIT_OBJECT_0 && FindNextChangeNotification(folder.handle) != 0) return Wake::change;
    FindCloseChangeNotification(folder.handle);
    folder.failed = true;
    return Wake::failed;
}

DWORD WINAPI watch(LPVOID module) {
    try {
        watchLiveFile(watched);
    } catch (...) {
        // nothing may leave the plugin: the watcher ends instead
    }
    FreeLibraryAndExitThread(static_cast<HMODULE>(module), 0);
}

}  // namespace

ChangeSource folderChanges(const char* folder) {
    notification.handle = FindFirstChangeNotificationA(
        folder, FALSE, FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE);
    notification.failed = notification.handle == INVALID_HANDLE_VALUE;
    if (notification.failed) return ChangeSource{waitForChange, &notification, nullptr, "the system refuses it"};
    return ChangeSource{waitForChange, &notification, "FindFirstChangeNotificationA on the folder", nullptr};
}

bool startWatcher(ChangeSource source) {
    // The thread's own reference to the plugin, let go as the thread ends.
    HMODULE self = nullptr;
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&watch), &self) == 0) {
        return false;
    }
    watched = source;
    HANDLE thread = CreateThread(nullptr, 0, watch, self, 0, nullptr);
    if (thread == nullptr) {
        FreeLibrary(self);
        return false;
    }
    CloseHandle(thread);
    return true;
}
