// The process's limits that bound how many connections can be open; per
// platform in process_limits_posix.cpp and process_limits_windows.cpp.
#pragma once
#include <cstddef>

// Raises the limit of open descriptors to the most the system allows the
// process, and gives it; 0 where there is no such limit for sockets (Windows).
std::size_t raiseDescriptorLimit();
