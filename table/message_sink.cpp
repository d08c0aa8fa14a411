/*
 * Formats a message printf-style and hands the finished text, in one call, to whichever sink
 * messageSink holds at that moment.
 */
#include "message_sink.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

void writeToStandardOutput(void*, const char* text) { std::fputs(text, stdout); }

}  // namespace

MessageSink standardOutputSink() { return MessageSink{writeToStandardOutput, nullptr}; }

MessageSink messageSink = standardOutputSink();

void printMessage(const char* format, ...) {
    // File names in messages may be long: the text gets the room it needs.
    char small[512];
    std::va_list arguments;
    va_start(arguments, format);
    // The first vsnprintf uses up arguments, so a second pass needs a copy taken before it; every
    // way out ends that copy.
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(small, sizeof small, format, arguments);
    va_end(arguments);
    if (length < 0) {
        va_end(again);
        return;
    }
    // The length leaves out the NUL: 511 still fits small, while 512 would lose its last character
    // and gets a vector of 513.
    if (static_cast<std::size_t>(length) < sizeof small) {
        va_end(again);
        messageSink.write(messageSink.context, small);
        return;
    }
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, again);
    va_end(again);
    messageSink.write(messageSink.context, large.data());
}
