#include "char_map.h"

#include <cstdio>
#include <cstring>

#include "file_access.h"
#include "game_codes.h"

namespace {

// Map files are a few hundred lines; this bounds what is read of one.
constexpr long kLongestMapLine = 1024;
constexpr int kFirstCode = 32;
constexpr int kLastCode = kFirstCode + kPropCount - 1;
constexpr int kLastGameLetterCode = 176;  // ¡; ´ (177) and º (95) are no letters of their own

void fillGame(CharMap& map) {
    std::memset(&map, 0, sizeof map);
    // 127 is no character a font has: its slot shows nothing mapped.
    for (std::uint32_t c = kFirstCode; c < 127; ++c) map.codePoint[c - kFirstCode] = c;
    for (std::uint32_t c = 0xA0; c <= 0xFF; ++c) {
        const int code = gameCodeOf(c);
        if (code >= 128 && code <= kLastGameLetterCode) map.codePoint[code - kFirstCode] = c;
    }
}

void fillRussian(CharMap& map) {
    fillGame(map);
    for (int i = 0; i < 32; ++i) {
        map.codePoint[128 - kFirstCode + i] = 0x0410 + i;  // А … Я
        map.codePoint[160 - kFirstCode + i] = 0x0430 + i;  // а … я
    }
}

// The real Polish release's codes: its capitals over the game's accented
// capitals, each small letter 23 codes after its capital (the game's
// upper-casing); Æ (132) and every other code keep the game's characters,
// but for the game's own Ó and ó, whose letters now lie at 136 and 159.
void fillPolish(CharMap& map) {
    fillGame(map);
    constexpr struct {
        int code;
        std::uint32_t capital;
        std::uint32_t small;
    } kPolish[] = {{128, 0x015A, 0x015B}, {129, 0x0179, 0x017A}, {130, 0x0141, 0x0142},
                   {131, 0x0104, 0x0105}, {133, 0x0106, 0x0107}, {134, 0x0118, 0x0119},
                   {135, 0x0143, 0x0144}, {136, 0x00D3, 0x00F3}, {137, 0x017B, 0x017C}};
    for (const auto& letter : kPolish) {
        for (std::uint32_t& c : map.codePoint) {
            if (c == letter.capital || c == letter.small) c = 0;  // the game's own Ó and ó: no text uses them
        }
        map.codePoint[letter.code - kFirstCode] = letter.capital;
        map.codePoint[letter.code + 23 - kFirstCode] = letter.small;
    }
}

bool lineError(std::string& why, const char* path, int line, const char* what) {
    char text[160];
    std::snprintf(text, sizeof text, "line %d: %s", line, what);
    why = std::string(path) + ": " + text;
    return false;
}

const char* skipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
    return p;
}

// One line without its comment: empty, or CODE U+XXXX.
bool parseMapLine(const char* text, CharMap& map, bool (&given)[kPropCount], const char* path, int line,
                  std::string& why) {
    const char* p = skipBlanks(text);
    if (*p == '\0') return true;
    long code = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9' && digits < 4; ++p, ++digits) code = code * 10 + (*p - '0');
    if (digits == 0 || (*p != ' ' && *p != '\t')) return lineError(why, path, line, "expected CODE U+XXXX");
    if (code < kFirstCode || code > kLastCode) return lineError(why, path, line, "the code lies outside 32 to 223");
    p = skipBlanks(p);
    if ((p[0] != 'U' && p[0] != 'u') || p[1] != '+') return lineError(why, path, line, "expected CODE U+XXXX");
    p += 2;
    std::uint32_t value = 0;
    digits = 0;
    for (;; ++p, ++digits) {
        const char c = *p;
        const int hex = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (hex < 0 || digits == 6) break;
        value = value * 16 + static_cast<std::uint32_t>(hex);
    }
    if (digits == 0 || *skipBlanks(p) != '\0') return lineError(why, path, line, "expected CODE U+XXXX");
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return lineError(why, path, line, "no character has that number");
    }
    const int slot = static_cast<int>(code) - kFirstCode;
    if (given[slot]) return lineError(why, path, line, "the code was given a character before");
    given[slot] = true;
    map.codePoint[slot] = value;
    return true;
}

bool readMapFile(const char* path, CharMap& map, std::string& why) {
    std::FILE* file = openRegularFile(path, "rb");
    if (file == nullptr) {
        why = std::string(path) + ": no built-in map of that name (game, russian, polish) and no map file that can be opened";
        return false;
    }
    std::memset(&map, 0, sizeof map);
    bool given[kPropCount] = {};
    std::string text;
    int line = 1;
    bool ok = true;
    bool inComment = false;
    // A UTF-8 byte order mark at the start (Notepad writes one) is skipped.
    unsigned char start[3] = {};
    const std::size_t started = std::fread(start, 1, 3, file);
    const bool marked = started == 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF;
    std::size_t pending = marked ? started : 0;
    const auto next = [&]() -> int { return pending < started ? start[pending++] : std::fgetc(file); };
    for (int c; ok && (c = next()) != EOF;) {
        if (c == '\n') {
            ok = parseMapLine(text.c_str(), map, given, path, line, why);
            text.clear();
            inComment = false;
            ++line;
        } else if (c == '#' || inComment) {
            inComment = true;
        } else if (c == '\0') {
            ok = lineError(why, path, line, "holds a NUL byte");
        } else if (static_cast<long>(text.size()) >= kLongestMapLine) {
            ok = lineError(why, path, line, "is longer than 1024 bytes");
        } else {
            text += static_cast<char>(c);
        }
    }
    if (ok && std::ferror(file) != 0) {
        why = std::string(path) + ": cannot be read";
        ok = false;
    }
    if (ok) ok = parseMapLine(text.c_str(), map, given, path, line, why);
    std::fclose(file);
    return ok;
}

}  // namespace

const BuiltInCharMap kBuiltInCharMaps[] = {
    {"game", "the game's own codes: ASCII in slots 0-94, its accented Latin letters at codes 128-176", fillGame},
    {"russian", "as game, with \xD0\x90-\xD0\xAF at codes 128-159 and \xD0\xB0-\xD1\x8F at 160-191 (no \xD0\x81), as the Russian release", fillRussian},
    {"polish", "as game, with the Polish release's letters: \xC5\x9A \xC5\xB9 \xC5\x81 \xC4\x84 at 128-131, "
               "\xC4\x86 \xC4\x98 \xC5\x83 \xC3\x93 \xC5\xBB at 133-137, each small letter 23 codes on", fillPolish},
};
const int kBuiltInCharMapCount = sizeof kBuiltInCharMaps / sizeof kBuiltInCharMaps[0];

bool charMapByName(const char* nameOrFile, CharMap& map, std::string& why) {
    for (const BuiltInCharMap& builtIn : kBuiltInCharMaps) {
        if (std::strcmp(nameOrFile, builtIn.name) == 0) {
            builtIn.fill(map);
            return true;
        }
    }
    return readMapFile(nameOrFile, map, why);
}

int slotOfCodePoint(const CharMap& map, std::uint32_t codePoint) {
    if (codePoint == 0) return -1;
    for (int slot = 0; slot < kPropCount; ++slot) {
        if (map.codePoint[slot] == codePoint) return slot;
    }
    return -1;
}
