#include "target_list.h"

#include <cstdio>
#include <cstring>

#include "line_buffer.h"

const char* const kTargetListFile = "IntrvlAddr.dat";

const char* const kTargetListHeader =
    "# IntrvlAddr.dat: the game executables Glyphwright may work on.\r\n"
    "#\r\n"
    "# One target a line: a name (one word), the executable's file name (no\r\n"
    "# blanks; absolute, or relative to the folder Glyphwright runs in) and the\r\n"
    "# file offset of the font table in that executable: 0x and hexadecimal\r\n"
    "# digits. Blanks, tabs or commas separate the three; anything after the\r\n"
    "# offset is ignored. Lines starting with # and empty lines are comments.\r\n"
    "# The targets get the IDs 0, 1, 2 ... in the order of their lines.\r\n"
    "#\r\n";
TargetList targetList;

namespace {

bool isBlank(char c) { return c == ' '; }

const char* skipLineBlanks(const char* p) {
    while (isBlank(*p)) ++p;
    return p;
}

// Copies the word at p into field; false when there is none or it does not fit.
bool takeWord(const char*& p, char* field, std::size_t fieldBytes) {
    const std::size_t length = std::strcspn(p, " ");
    const std::size_t kept = length < fieldBytes ? length : fieldBytes - 1;
    std::memcpy(field, p, kept);
    field[kept] = '\0';
    p += length;
    return length > 0 && length < fieldBytes;
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "0x", optional blanks, hexadecimal digits; only the last eight digits count.
bool takeHexOffset(const char* p, std::uint32_t& offset) {
    if (p[0] != '0' || p[1] != 'x') return false;
    p = skipLineBlanks(p + 2);
    if (hexDigitValue(*p) < 0) return false;
    std::uint32_t value = 0;
    for (; hexDigitValue(*p) >= 0; ++p) value = (value << 4) | static_cast<std::uint32_t>(hexDigitValue(*p));
    offset = value;
    return true;
}

}  // namespace

TargetEntry parseTargetLine(const char* line, std::int32_t id) {
    TargetEntry entry{};
    entry.id = id;
    const char* p = line;
    bool complete = takeWord(p, entry.name, sizeof entry.name);
    p = skipLineBlanks(p);
    complete = takeWord(p, entry.fileName, sizeof entry.fileName) && complete;
    p = skipLineBlanks(p);
    complete = takeHexOffset(p, entry.offset) && complete;
    entry.complete = complete;
    return entry;
}

void loadTargets() {
    std::FILE* file = std::fopen(kTargetListFile, "r");
    if (file == nullptr) return;
    std::int32_t nextId = 0;
    for (const char* line = readCleanLine(file); line != nullptr; line = readCleanLine(file)) {
        if (isCommentOrEmpty(line)) continue;
        if (nextId == INT32_MAX) break;  // ids are signed 32-bit
        targetList.push_back(parseTargetLine(line, nextId));
        ++nextId;
    }
    std::fclose(file);
}
