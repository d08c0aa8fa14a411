// The DLL's entry point: the runtime has run the static initialisation (the
// build and the table address) before it passes the process attach on.
#include <windows.h>

#include "live_load.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) startLiveOnLoad();
    return TRUE;
}
