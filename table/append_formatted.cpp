#include "append_formatted.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

bool appendFormatted(const char* path, const char* format, ...) {
    char fragment[kFragmentBytes];
    std::va_list arguments;
    va_start(arguments, format);
    const int wanted = std::vsnprintf(fragment, sizeof fragment, format, arguments);
    va_end(arguments);
    if (wanted < 0) return false;

    std::FILE* file = std::fopen(path, "ab");
    if (file == nullptr) return false;
    const std::size_t length = std::strlen(fragment);
    const bool written = std::fwrite(fragment, 1, length, file) == length;
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}
