#include <windows.h>
#include <shellapi.h>

#include "browser_opening.h"

bool openFileInBrowser(const std::string& path) {
    // The path itself, not a file:// address: it is in the system's code page.
    const HINSTANCE result = ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}
