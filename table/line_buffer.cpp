#include "line_buffer.h"

LineBuffer lineBuffer;

namespace {

// Bytes 0x80 to 0xFF count as negative characters, so as below the blank.
bool isBelowBlank(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte >= 0x80;
}

bool isAboveBlank(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x80;
}

}  // namespace

bool readLine(std::FILE* file) {
    return std::fgets(lineBuffer, static_cast<int>(kLineBufferBytes), file) != nullptr;
}

void normalizeLine(char* line) {
    for (char* p = line; *p != '\0'; ++p) {
        if (*p == '\n') {
            *p = '\0';
            return;
        }
        if (isBelowBlank(*p) || *p == ',') *p = ' ';
    }
}

char* skipBlanks(char* line) {
    char* p = line;
    while (*p != '\0' && !isAboveBlank(*p)) ++p;
    return p;
}

char* readCleanLine(std::FILE* file) {
    if (!readLine(file)) return nullptr;
    normalizeLine(lineBuffer);
    return skipBlanks(lineBuffer);
}

bool isCommentOrEmpty(const char* cleaned) {
    return cleaned[0] == '\0' || cleaned[0] == '#';
}
