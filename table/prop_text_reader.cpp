#include "prop_text_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "decimal_scan.h"
#include "file_access.h"
#include "line_buffer.h"
#include "message_sink.h"
#include "prop_table.h"

namespace {

constexpr std::size_t kKeywordBytes = 28;
constexpr int kRowsPerBlock = 24;
constexpr int kValuesPerRow = 8;

struct ReaderState {
    std::FILE* file;
    std::uint8_t currentFont;  // the low 8 bits of the last font id
    bool valueLineReached;     // a [PROP] row or an [UNPROP] value line was read
};

// Fonts 3 to 255 have no place in the table: their values are dropped.
FontProps* currentFontProps(const ReaderState& state) {
    return state.currentFont < kFontCount ? &propTable.font[state.currentFont] : nullptr;
}

// The first word of a cleaned line, when it fits the keyword buffer.
bool takeFirstWord(const char* line, char (&word)[kKeywordBytes]) {
    const std::size_t length = std::strcspn(line, " ");
    if (length >= kKeywordBytes) return false;
    std::memcpy(word, line, length);
    word[length] = '\0';
    return true;
}

// The value line after [FONT_ID] or [UNPROP]; false at the end of the file
// or when the line holds no number.
bool readSingleNumber(ReaderState& state, std::uint32_t& number, bool& endOfFile) {
    const char* line = readCleanLine(state.file);
    endOfFile = line == nullptr;
    return !endOfFile && scanDecimalLowBits(line, number);
}

bool readFontId(ReaderState& state) {
    std::uint32_t number = 0;
    bool endOfFile = false;
    if (readSingleNumber(state, number, endOfFile)) state.currentFont = static_cast<std::uint8_t>(number);
    return !endOfFile;
}

bool readUnprop(ReaderState& state) {
    std::uint32_t number = 0;
    bool endOfFile = false;
    FontProps* font = currentFontProps(state);
    if (readSingleNumber(state, number, endOfFile) && font != nullptr) {
        font->unprop = static_cast<std::uint16_t>(number);
    }
    state.valueLineReached |= !endOfFile;
    return !endOfFile;
}

// The 24 lines after [PROP] are rows whatever they hold; a row stores the
// numbers it has, from its first position on.
bool readPropRows(ReaderState& state) {
    FontProps* font = currentFontProps(state);
    for (int row = 0; row < kRowsPerBlock; ++row) {
        const char* line = readCleanLine(state.file);
        if (line == nullptr) return false;
        state.valueLineReached = true;
        std::uint32_t number = 0;
        for (int column = 0; column < kValuesPerRow && scanDecimalLowBits(line, number); ++column) {
            if (font != nullptr) font->prop[row * kValuesPerRow + column] = static_cast<std::uint16_t>(number);
        }
    }
    return true;
}

// Handles one significant line; false once the file has ended inside a block.
bool readKeywordLine(ReaderState& state, const char* line) {
    char word[kKeywordBytes];
    if (!takeFirstWord(line, word)) return true;
    if (std::strcmp(word, "[FONT_ID]") == 0) return readFontId(state);
    if (std::strcmp(word, "[PROP]") == 0) return readPropRows(state);
    if (std::strcmp(word, "[UNPROP]") == 0) return readUnprop(state);
    return true;
}

}  // namespace

PropTextRead readPropTextQuietly(const char* path) {
    std::FILE* file = openRegularFile(path, "rb");
    if (file == nullptr) return PropTextRead::missing;

    ReaderState state{file, 0, false};
    for (const char* line = readCleanLine(file); line != nullptr; line = readCleanLine(file)) {
        if (isCommentOrEmpty(line)) continue;
        if (!readKeywordLine(state, line)) break;
    }
    // A read error looks like the end of the file to the line reads.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return PropTextRead::unreadable;
    return state.valueLineReached ? PropTextRead::values : PropTextRead::noValues;
}

PropTextRead readPropText(const char* path) {
    const PropTextRead result = readPropTextQuietly(path);
    switch (result) {
        case PropTextRead::missing: printMessage("[Error] %s is not exists\n", path); break;
        case PropTextRead::unreadable: printMessage("[Error] %s cannot be read.\n", path); break;
        case PropTextRead::noValues:
            printMessage("[Error] %s holds no [PROP] or [UNPROP] values.\n", path);
            break;
        case PropTextRead::values: break;
    }
    return result;
}

bool readPropTextInto(const char* path, PropTable& table, std::string& why) {
    propTable = PropTable{};
    switch (readPropTextQuietly(path)) {
        case PropTextRead::values: table = propTable; return true;
        case PropTextRead::missing: why = unopenedFileWhy(path); return false;
        case PropTextRead::unreadable: why = "cannot be read"; return false;
        case PropTextRead::noValues: why = "holds no [PROP] or [UNPROP] values"; return false;
    }
    return false;
}
