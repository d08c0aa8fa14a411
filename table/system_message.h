// The system's own words for a Windows error code (GetLastError()), for
// messages that name why something failed. Windows only: system_message_windows.cpp.
#pragma once
#include <string>

// Without the line end and the full stop the system puts after them;
// "system error N" when it has no words for N.
std::string systemMessage(unsigned long error);
