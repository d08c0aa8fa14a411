#include <windows.h>

#include "live_editing.h"
#include "watcher.h"

namespace {

DWORD WINAPI watch(LPVOID module) {
    for (;;) {
        Sleep(100);
        try {
            checkLiveFile();
        } catch (...) {
            break;  // nothing may leave the plugin: the watcher ends instead
        }
    }
    FreeLibraryAndExitThread(static_cast<HMODULE>(module), 0);
}

}  // namespace

bool startWatcher() {
    // The thread's own reference to the plugin, let go as the thread ends.
    HMODULE self = nullptr;
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&watch), &self) == 0) {
        return false;
    }
    HANDLE thread = CreateThread(nullptr, 0, watch, self, 0, nullptr);
    if (thread == nullptr) {
        FreeLibrary(self);
        return false;
    }
    CloseHandle(thread);
    return true;
}
