// The page the browser is started with: a small file that forwards to the
// address with the token, so that the token is in no program's arguments
// (which other users of the machine can read). It lies in a folder of its
// own that only this user may enter, and is removed once the page has
// loaded, when the program ends, and when it is interrupted (Ctrl+C).
// Per platform in opener_page_posix.cpp and opener_page_windows.cpp.
#pragma once
#include <string>

struct OpenerPage {
    std::string folder;  // empty once removed
    std::string file;
};

// Creates the folder (mode 0700; on Windows in the user's temporary folder)
// and in it the page (mode 0600) forwarding to address; false, with the
// system's reason in why, when that fails.
bool createOpenerPage(const std::string& address, OpenerPage& page, std::string& why);

// Removes the page and its folder, once; nothing when it is gone already.
void removeOpenerPage(OpenerPage& page);

// The page's text: it forwards to address at once, and links to it.
std::string openerPageText(const std::string& address);

// The file:// address of an absolute path, its unsafe characters %-escaped.
std::string fileAddressOf(const std::string& path);
