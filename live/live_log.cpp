/*
 * Appends formatted lines to the log whose path startLiveLog sets, and counts their bytes. The
 * first line that would pass the limit is replaced by a closing line, after which logging stays
 * off until the next start.
 */
#include "live_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "append_formatted.h"

namespace {

constexpr long kLogLimit = 64 * 1024 - 128;  // room for the closing line
constexpr std::size_t kPathBytes = 4096;
char logPath[kPathBytes] = "Glyphlive.log";
long logBytes = 0;
bool logFull = false;

}  // namespace

void startLiveLog(const char* path) {
    std::snprintf(logPath, sizeof logPath, "%s", path);
    if (std::FILE* log = std::fopen(logPath, "wb")) std::fclose(log);
    logBytes = 0;
    logFull = false;
}

void logLive(const char* format, ...) {
    if (logFull) return;
    char line[kFragmentBytes];
    std::va_list arguments;
    va_start(arguments, format);
    // Two bytes are held back for CR LF, so the finished line still fits in kFragmentBytes.
    std::vsnprintf(line, sizeof line - 2, format, arguments);
    va_end(arguments);
    const auto length = static_cast<long>(std::strlen(line)) + 2;
    if (logBytes + length > kLogLimit) {
        logFull = true;
        appendFormatted(logPath, "The log is full: later events are not logged.\r\n");
        return;
    }
    if (appendFormatted(logPath, "%s\r\n", line)) logBytes += length;
}
