// Where the messages for the user go ("[Error] ..." lines, the editor's
// dialogue): the console programs print them, Glyphstudio hands them to its
// page as the same words. A callback plus its context, like TableSource.
#pragma once

struct MessageSink {
    void (*write)(void* context, const char* text);
    void* context;
};

// Writes each message to standard output as it comes.
MessageSink standardOutputSink();

// The sink every message goes to; standard output until someone points it elsewhere.
extern MessageSink messageSink;

// Formats like printf and passes the whole text to messageSink.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void printMessage(const char* format, ...);
