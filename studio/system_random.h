// Bytes from the system's random source; per platform in
// system_random_posix.cpp and system_random_windows.cpp.
#pragma once
#include <cstddef>

// False when the source cannot give all of them.
bool systemRandomBytes(unsigned char* bytes, std::size_t count);
