#include "line_buffer.h"

LineBuffer lineBuffer;

namespace {

bool previousPieceEndedItsLine = true;
bool lastPieceCut = false;

constexpr std::size_t kLastByte = kLineBufferBytes - 1;

// A piece shorter than the buffer stopped at its newline or at the end of the
// input (NUL bytes inside it do not matter). A full one ends its line when its
// last byte is the newline, at the end of the input, or when the newline is
// the very next byte.
bool pieceEndsItsLine(std::FILE* file) {
    if (lineBuffer[kLastByte] != '\0' || lineBuffer[kLastByte - 1] == '\n') return true;
    const int next = std::getc(file);
    if (next == EOF) return true;
    std::ungetc(next, file);
    return next == '\n';
}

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
    const char lastByteBefore = lineBuffer[kLastByte];
    lineBuffer[kLastByte] = 'x';  // fgets puts its NUL here only when it fills the buffer
    if (std::fgets(lineBuffer, static_cast<int>(kLineBufferBytes), file) == nullptr) {
        lineBuffer[kLastByte] = lastByteBefore;  // the buffer stays as it was
        previousPieceEndedItsLine = true;
        return false;
    }
    const bool endsItsLine = pieceEndsItsLine(file);
    lastPieceCut = !endsItsLine || !previousPieceEndedItsLine;
    previousPieceEndedItsLine = endsItsLine;
    return true;
}

bool lastLineWasCut() { return lastPieceCut; }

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
