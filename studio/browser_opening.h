// Opens an address in the user's default browser; per platform in
// browser_opening_posix.cpp (xdg-open) and browser_opening_windows.cpp (ShellExecute).
#pragma once
#include <string>

// Starts the browser without waiting for it and without a shell: the
// address is one argument. False when it could not be started.
bool openInBrowser(const std::string& address);
