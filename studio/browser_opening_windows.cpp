#include <windows.h>
#include <shellapi.h>

#include "browser_opening.h"
#include "opener_page.h"

namespace {

bool shellOpen(const std::string& what) {
    const HINSTANCE result = ShellExecuteA(nullptr, "open", what.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace

bool openFileInBrowser(const std::string& path) {
    // The path first: it is in the system's code page, as the association of
    // .html files takes it; a system without one may still open file:// addresses.
    return shellOpen(path) || shellOpen(fileAddressOf(path));
}
