/*
 * Turns the list file into targetList, the shared vector that ids index. loadTargets reads cleaned
 * lines, skips comments and empty ones, and hands the rest to parseTargetLine, which takes name,
 * file name and offset from left to right through one moving pointer. A bad field stops neither
 * the parse nor the load: the entry is stored with a fault, and chooseTarget refuses it later.
 */
#include "target_list.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "file_access.h"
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

// Copies the word at p into field, cut to fit; the fault of the field, if any.
TargetFault takeWord(const char*& p, char* field, std::size_t fieldBytes, TargetFault tooLong) {
    const std::size_t length = std::strcspn(p, " ");
    // One byte is kept for the terminator: in a 256-byte field 255 characters fit, while 256 are
    // cut to 255 and reported.
    const std::size_t kept = length < fieldBytes ? length : fieldBytes - 1;
    std::memcpy(field, p, kept);
    field[kept] = '\0';
    // Moves past the whole word, even a cut one, so that its tail is not read as the next field.
    p += length;
    if (length == 0) return TargetFault::missingField;
    return length < fieldBytes ? TargetFault::none : tooLong;
}

// The first fault found, in the order of the line.
void noteFault(TargetFault& fault, TargetFault found) {
    if (fault == TargetFault::none) fault = found;
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "0x", optional blanks, hexadecimal digits. A value beyond 32 bits is kept
// out of offset (left 0): its low bits would name another place in the file.
bool takeHexOffset(const char* p, std::uint32_t& offset, bool& tooLarge) {
    if (p[0] != '0' || p[1] != 'x') return false;
    p = skipLineBlanks(p + 2);
    if (hexDigitValue(*p) < 0) return false;
    std::uint64_t value = 0;
    tooLarge = false;
    for (; hexDigitValue(*p) >= 0; ++p) {
        value = (value << 4) | static_cast<std::uint64_t>(hexDigitValue(*p));
        // Tested after each digit, so value is below 2^32 before each shift and cannot overflow 64
        // bits. 0x1FFFFFFFF passes the limit at its ninth digit; tooLarge then stays set whatever
        // digits follow.
        if (value > 0xFFFFFFFFu) {
            tooLarge = true;
            value = 0;
        }
    }
    if (!tooLarge) offset = static_cast<std::uint32_t>(value);
    return true;
}

}  // namespace

TargetEntry parseTargetLine(const char* line, std::int32_t id) {
    TargetEntry entry{};
    entry.id = id;
    entry.fault = TargetFault::none;
    const char* p = line;
    noteFault(entry.fault, takeWord(p, entry.name, sizeof entry.name, TargetFault::nameTooLong));
    p = skipLineBlanks(p);
    noteFault(entry.fault, takeWord(p, entry.fileName, sizeof entry.fileName, TargetFault::fileNameTooLong));
    p = skipLineBlanks(p);
    // Set here because takeHexOffset leaves it alone when it finds no hexadecimal number.
    bool offsetTooLarge = false;
    if (!takeHexOffset(p, entry.offset, offsetTooLarge)) noteFault(entry.fault, TargetFault::missingField);
    if (offsetTooLarge) noteFault(entry.fault, TargetFault::offsetTooLarge);
    return entry;
}

TargetListLoad loadTargets() {
    std::FILE* file = openRegularFile(kTargetListFile, "r");
    if (file == nullptr) return TargetListLoad::missing;
    TargetListLoad result = TargetListLoad::loaded;
    try {
        std::int32_t nextId = 0;
        for (const char* line = readCleanLine(file); line != nullptr; line = readCleanLine(file)) {
            if (isCommentOrEmpty(line)) continue;
            if (nextId == INT32_MAX) break;  // ids are signed 32-bit
            TargetEntry entry = parseTargetLine(line, nextId);
            // Its first piece may end just inside a word: "0x2A" of "0x2A40".
            if (lastLineWasCut()) entry.fault = TargetFault::lineTooLong;
            // Faulty lines take an id too, so id and index stay equal and one bad line does not
            // renumber those after it.
            targetList.push_back(entry);
            ++nextId;
        }
        // A null line means either the end of the file or a failed read; only ferror tells them
        // apart.
        if (std::ferror(file) != 0) result = TargetListLoad::unreadable;
    } catch (const std::bad_alloc&) {
        // Caught here so that the file is still closed and the partial list dropped below.
        result = TargetListLoad::tooLarge;
    }
    std::fclose(file);
    if (result != TargetListLoad::loaded) TargetList().swap(targetList);  // gives the memory back
    return result;
}
