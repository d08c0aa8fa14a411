// The one line buffer both text readers share, and the cleaning every line
// read into it gets before it is looked at.
#pragma once
#include <cstddef>
#include <cstdio>

constexpr std::size_t kLineBufferBytes = 2048;
using LineBuffer = char[kLineBufferBytes];

extern LineBuffer lineBuffer;

// Reads the next line (at most 2047 bytes, newline included) into
// lineBuffer. False at the end of the input; the buffer is then unchanged.
bool readLine(std::FILE* file);

// True when the line read last is a piece of a line longer than the buffer:
// it does not end its line, or it continues one that did not end.
bool lastLineWasCut();

// Newline ends the line; control bytes, bytes above 0x7F and commas become blanks.
void normalizeLine(char* line);

// The first byte above the blank, or the empty string when there is none.
char* skipBlanks(char* line);

// readLine, normalizeLine and skipBlanks in one: the line's first significant
// byte, or nullptr at the end of the input.
char* readCleanLine(std::FILE* file);

// Empty lines and lines starting with the number sign carry nothing.
bool isCommentOrEmpty(const char* cleaned);
