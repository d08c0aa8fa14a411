#include "game_text.h"

#include <algorithm>

namespace {

// A character the map names goes to its slot; any other to the game's own
// code, unless the map gave that code to another character.
int codeThroughMap(const CharMap& map, unsigned long codePoint) {
    const int slot = slotOfCodePoint(map, static_cast<std::uint32_t>(codePoint));
    if (slot >= 0) return slot + 32;
    const int code = gameCodeOf(codePoint);
    return code >= 32 && map.codePoint[code - 32] != 0 ? 0 : code;
}

// The smallest value a sequence of 2, 3 or 4 bytes may carry: anything less
// is an overlong form of a shorter one.
constexpr unsigned long kSmallestOf[4] = {0, 0x80, 0x800, 0x10000};

// True for a value UTF-8 may encode: not a surrogate, not past U+10FFFF.
bool isScalarValue(unsigned long value) { return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF); }

// The next code point of text from at on. A byte that starts no well-formed
// UTF-8 sequence (also an overlong one, a surrogate or a value past U+10FFFF)
// is taken as Latin-1 (a Windows console passes its own code page, which
// agrees with Latin-1 on the letters the game draws).
unsigned long nextCodePoint(const std::string& text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int more = lead < 0x80 ? 0 : lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    unsigned long value = more > 0 ? lead & (0x3Fu >> more) : lead;
    std::size_t next = at + 1;
    for (int left = more; left > 0; --left, ++next) {
        if (next >= text.size() || (static_cast<unsigned char>(text[next]) & 0xC0) != 0x80) {
            ++at;
            return lead;
        }
        value = (value << 6) | (static_cast<unsigned char>(text[next]) & 0x3F);
    }
    if (more < 0 || (more > 0 && (value < kSmallestOf[more] || !isScalarValue(value)))) {
        ++at;
        return lead;
    }
    at = next;
    return value;
}

// The glyph index of a character, kLineBreak for a newline, or -2 when the
// game has no glyph for it.
int glyphIndexOf(unsigned long codePoint, const CharMap* map) {
    if (codePoint == '\n') return kLineBreak;
    const int code = codeOfCharacter(map, codePoint);
    return code < 32 ? -2 : code - 32;
}

}  // namespace

int codeOfCharacter(const CharMap* map, unsigned long codePoint) {
    return map != nullptr ? codeThroughMap(*map, codePoint) : gameCodeOf(codePoint);
}

std::uint32_t characterOfCode(const CharMap& map, int code) {
    if (code < 32 || code >= 32 + kPropCount) return 0;
    if (map.codePoint[code - 32] != 0) return map.codePoint[code - 32];
    static const CharMap game = [] {
        CharMap own{};
        std::string why;
        static_cast<void>(charMapByName("game", own, why));
        return own;
    }();
    const std::uint32_t own = game.codePoint[code - 32];
    return own != 0 && slotOfCodePoint(map, own) < 0 ? own : 0;
}

std::vector<int> glyphIndicesOf(const std::string& utf8, int& skipped, const CharMap* map) {
    std::vector<int> indices;
    skipped = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const int index = glyphIndexOf(nextCodePoint(utf8, at), map);
        if (index == -2) ++skipped;
        else indices.push_back(index);
    }
    return indices;
}

std::vector<unsigned long> skippedCharactersOf(const std::string& utf8, const CharMap* map, std::size_t limit) {
    std::vector<unsigned long> skipped;
    for (std::size_t at = 0; at < utf8.size() && skipped.size() < limit;) {
        const unsigned long codePoint = nextCodePoint(utf8, at);
        if (glyphIndexOf(codePoint, map) != -2) continue;
        if (std::find(skipped.begin(), skipped.end(), codePoint) == skipped.end()) skipped.push_back(codePoint);
    }
    return skipped;
}

const char* const kDefaultPreviewText =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ\n"
    "abcdefghijklmnopqrstuvwxyz 0123456789\n"
    "!\"#$%&'()*+,-./:;<=>?[\\]^_`{|}~ "
    u8"\u00C0\u00C1\u00C2\u00C4\u00C6\u00C7\u00C8\u00C9\u00CA\u00CB\u00CC\u00CD\u00CE\u00CF\u00D2\u00D3\u00D4\u00D6"
    u8"\u00D9\u00DA\u00DB\u00DC\u00DF\u00E0\u00E1\u00E2\u00E4\u00E6\u00E7\u00E8\u00E9\u00EA\u00EB\u00EC\u00ED\u00EE"
    u8"\u00EF\u00F2\u00F3\u00F4\u00F6\u00F9\u00FA\u00FB\u00FC\u00D1\u00F1\u00BF\u00A1";

std::vector<std::uint16_t> codesOfText(const std::string& utf8, const CharMap* map, int& skipped) {
    std::vector<std::uint16_t> codes;
    for (int index : glyphIndicesOf(utf8, skipped, map)) {
        codes.push_back(static_cast<std::uint16_t>(index == kLineBreak ? ' ' : index + 32));
    }
    return codes;
}
