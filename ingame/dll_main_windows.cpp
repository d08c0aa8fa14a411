// The DLL's entry point: the runtime has run the static initialisation before
// it passes the process attach on. The load never fails on our account.
#include <windows.h>

#include "load_time_export.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) exportOnLoad();
    return TRUE;
}
