#include "gxt_text_lines.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "game_text.h"
#include "gxt_check.h"

namespace {

constexpr std::size_t kLongestKey = 7;  // the eighth byte of a key's field ends it

bool lineError(std::string& why, long line, const std::string& what) {
    why = "line " + std::to_string(line) + ": " + what;
    return false;
}

std::string hexName(unsigned long value) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04lX", value);
    return text;
}

// The next character of a line, strictly UTF-8; false for bytes that are
// none (a stray continuation, a cut or overlong sequence, a surrogate).
bool nextUtf8(const std::string& text, std::size_t& at, std::size_t end, unsigned long& value) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int more = lead < 0x80 ? 0 : lead < 0xC2 ? -1 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF5 ? 3 : -1;
    if (more < 0) return false;
    value = more == 0 ? lead : lead & (0x3Fu >> more);
    std::size_t next = at + 1;
    for (int left = more; left > 0; --left, ++next) {
        if (next >= end || (static_cast<unsigned char>(text[next]) & 0xC0) != 0x80) return false;
        value = (value << 6) | (static_cast<unsigned char>(text[next]) & 0x3F);
    }
    static const unsigned long kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[more] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    at = next;
    return true;
}

int hexDigit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// A \x{HEX} at `at` (which holds the backslash): its code, at moved past it;
// 0 when it is no well-formed escape.
unsigned long escapeAt(const std::string& text, std::size_t& at, std::size_t end) {
    std::size_t p = at + 3;
    unsigned long value = 0;
    int digits = 0;
    for (; p < end && hexDigit(text[p]) >= 0 && digits < 5; ++p, ++digits) value = value * 16 + hexDigit(text[p]);
    if (digits == 0 || digits > 4 || p >= end || text[p] != '}') return 0;
    at = p + 1;
    return value;
}

bool parseLine(const std::string& text, std::size_t start, std::size_t end, long line, const CharMap& map,
               std::vector<GxtEntry>& entries, std::map<std::string, long>& seen, std::string& why) {
    const std::size_t tab = text.find('\t', start);
    if (tab == std::string::npos || tab >= end) return lineError(why, line, "no tab between the key and its text");
    GxtEntry entry;
    entry.key = text.substr(start, tab - start);
    if (!isGxtKey(entry.key)) {
        return lineError(why, line, "the key \"" + gxtKeyText(entry.key) + "\" is not 1 to 7 of A-Z, 0-9 and _");
    }
    const auto before = seen.find(entry.key);
    if (before != seen.end()) {
        return lineError(why, line, "the key " + entry.key + " was given on line " + std::to_string(before->second));
    }
    seen[entry.key] = line;
    std::vector<std::uint16_t> codes;
    for (std::size_t at = tab + 1; at < end;) {
        if (end - at >= 3 && text.compare(at, 3, "\\x{") == 0) {
            const unsigned long code = escapeAt(text, at, end);
            if (code == 0) return lineError(why, line, "\\x{ needs 1 to 4 hex digits, not all 0, and }");
            codes.push_back(static_cast<std::uint16_t>(code));
            continue;
        }
        unsigned long c = 0;
        const std::size_t from = at;
        if (!nextUtf8(text, at, end, c)) return lineError(why, line, "holds bytes that are no UTF-8");
        const int code = codeOfCharacter(&map, c);
        if (code < 32) {
            const std::string shown = c >= 0x20 && c != 0x7F ? "\"" + text.substr(from, at - from) + "\" " : "";
            return lineError(why, line, shown + "(" + hexName(c) + ") has no code in the map: write it \\x{HEX}, or map it");
        }
        codes.push_back(static_cast<std::uint16_t>(code));
    }
    entry.codes = std::move(codes);
    entries.push_back(std::move(entry));
    return true;
}

}  // namespace

bool isGxtKey(const std::string& key) {
    if (key.empty() || key.size() > kLongestKey) return false;
    for (char c : key) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

std::string gxtKeyText(const std::string& key) {
    std::string out;
    for (char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
        } else {
            char escape[16];
            std::snprintf(escape, sizeof escape, "\\x{%X}", static_cast<unsigned>(byte));
            out += escape;
        }
    }
    return out;
}

const GxtEntry* findGxtEntryByKeyText(const GxtText& text, const std::string& keyText) {
    for (const GxtEntry& entry : text.entries) {
        if (gxtKeyText(entry.key) == keyText) return &entry;
    }
    return nullptr;
}

std::vector<GxtEntry> entriesInTextOrder(const GxtText& text) {
    std::vector<GxtEntry> entries = text.entries;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const GxtEntry& a, const GxtEntry& b) { return a.offset < b.offset; });
    return entries;
}

std::string gxtTextLines(const std::vector<GxtEntry>& entries, const CharMap& map) {
    const WrittenCharacters written = writtenCharactersOf(map);
    std::string out;
    for (const GxtEntry& entry : entries) {
        out += gxtKeyText(entry.key);
        out += '\t';
        out += utf8OfCodes(entry.codes, written);
        out += '\n';
    }
    return out;
}

bool parseGxtTextLines(const std::string& utf8, const CharMap& map, std::vector<GxtEntry>& result, std::string& why) {
    result.clear();
    std::vector<GxtEntry> entries;
    std::map<std::string, long> seen;
    std::size_t start = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (long line = 1; start < utf8.size(); ++line) {
        std::size_t next = utf8.find('\n', start);
        if (next == std::string::npos) next = utf8.size();
        std::size_t end = next;
        if (end > start && utf8[end - 1] == '\r') --end;
        if (end > start && !parseLine(utf8, start, end, line, map, entries, seen, why)) return false;
        start = next + 1;
    }
    result = std::move(entries);
    return true;
}
