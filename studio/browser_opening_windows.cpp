#include <windows.h>
#include <shellapi.h>

#include "browser_opening.h"

bool openInBrowser(const std::string& address) {
    const HINSTANCE result = ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}
