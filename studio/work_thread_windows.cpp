#include <windows.h>

#include <new>

#include "work_thread.h"

namespace {

struct Started {
    void (*work)(void*);
    void* argument;
};

DWORD WINAPI runStarted(LPVOID started) {
    const Started job = *static_cast<Started*>(started);
    delete static_cast<Started*>(started);
    job.work(job.argument);
    return 0;
}

}  // namespace

bool startWorkThread(WorkThread& thread, void (*work)(void*), void* argument) {
    Started* started = new (std::nothrow) Started{work, argument};
    if (started == nullptr) return false;
    // The drawing's stack: FreeType's and the drawing's own are well within 8 MiB.
    HANDLE handle = CreateThread(nullptr, 8u << 20, runStarted, started, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (handle == nullptr) {
        delete started;
        return false;
    }
    thread.system = handle;
    return true;
}

void joinWorkThread(WorkThread& thread) {
    if (thread.system == nullptr) return;
    WaitForSingleObject(static_cast<HANDLE>(thread.system), INFINITE);
    CloseHandle(static_cast<HANDLE>(thread.system));
    thread.system = nullptr;
}
