// Opens a file in the user's default browser; per platform in
// browser_opening_posix.cpp (xdg-open, by its file:// address) and
// browser_opening_windows.cpp (ShellExecute).
#pragma once
#include <string>

// Starts the browser on the file at the absolute path, without waiting for
// it and without a shell. False when it could not be started.
bool openFileInBrowser(const std::string& path);
