/*
 * Both overloads format through writeFragment and differ in who owns the file: by path it is
 * opened and closed here, by stream it stays the caller's.
 */
#include "append_formatted.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

bool writeFragment(std::FILE* file, const char* format, std::va_list arguments) {
    char fragment[kFragmentBytes];
    if (std::vsnprintf(fragment, sizeof fragment, format, arguments) < 0) return false;
    // Counted from the buffer, because vsnprintf returns the uncut length when the text did not
    // fit.
    const std::size_t length = std::strlen(fragment);
    return std::fwrite(fragment, 1, length, file) == length;
}

}  // namespace

bool appendFormatted(const char* path, const char* format, ...) {
    std::FILE* file = std::fopen(path, "ab");
    if (file == nullptr) return false;
    std::va_list arguments;
    va_start(arguments, format);
    const bool written = writeFragment(file, format, arguments);
    va_end(arguments);
    // Closing writes out buffered bytes, so a full disk may show only here.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

bool appendFormatted(std::FILE* file, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const bool written = writeFragment(file, format, arguments);
    va_end(arguments);
    // Each fragment reaches the file as it comes, as by path.
    return written && std::fflush(file) == 0;
}
