#include "gxt_check.h"

#include <algorithm>
#include <cstdio>

#include "font_faces.h"
#include "game_text.h"
#include "screen_drawing.h"
#include "text_layout.h"

namespace {

constexpr int kCodeCount = 65536;

bool offScreen(const TextLayout& layout) {
    for (const LaidLine& line : layout.lines) {
        for (const LaidGlyph& glyph : line.glyphs) {
            if (glyph.x <= 0 || glyph.x > kDesignWidth) return true;
        }
    }
    return false;
}

}  // namespace

bool cellIsEmpty(const FontFace& face, const Texture& texture, int index) {
    const CellRect cell = cellOf(face, texture, index);
    for (int y = cell.y; y < cell.y + cell.height; ++y) {
        for (int x = cell.x; x < cell.x + cell.width; ++x) {
            if (texture.rgba[(static_cast<std::size_t>(y) * texture.width + x) * 4 + 3] > kDroppedAlpha) return false;
        }
    }
    return true;
}

GxtCheck checkGxt(const GxtText& text, const std::vector<TextStyle>& styles, const PropTable& table,
                  const TextureDictionary* textures) {
    GxtCheck check{};
    check.keys = static_cast<long>(text.entries.size());
    std::vector<long> drawn(kCodeCount, 0);
    for (std::size_t s = 0; s < styles.size(); ++s) {
        const TextStyle& style = styles[s];
        for (const GxtEntry& entry : text.entries) {
            const TextLayout layout = layoutText(entry.codes, style, table);
            if (layout.lines.empty()) continue;  // `*`: never drawn
            const int lines = static_cast<int>(layout.lines.size());
            double widest = 0;
            for (const LaidLine& line : layout.lines) widest = std::max(widest, line.length);
            const auto found = [&](TextFindingKind kind) {
                check.texts.push_back(TextFinding{kind, style.name, entry.key, lines, widest});
            };
            if (layout.hangs) found(TextFindingKind::hangs);
            if (style.maxLines > 0 && lines > style.maxLines) found(TextFindingKind::lines);
            if (offScreen(layout)) found(TextFindingKind::offscreen);
            check.hangs = check.hangs || layout.hangs;
            if (s > 0) continue;
            for (const LaidLine& line : layout.lines) {
                for (const LaidGlyph& glyph : line.glyphs) ++drawn[glyph.code];
            }
        }
    }
    std::vector<CodeFinding> zero;
    for (int code = 0; code < kCodeCount; ++code) {
        if (drawn[code] == 0 || code == ' ') continue;
        bool empty = !hasTableSlot(code);
        bool zeroWidth = false;
        for (const TextStyle& style : styles) {
            if (empty || style.font < 0 || style.font >= kFontCount) continue;
            const int index = code - 32;
            zeroWidth = zeroWidth || widthOfCode(code, style, table) == 0;
            const Texture* texture =
                textures != nullptr ? findTexture(*textures, kFontFaces[style.font].textureName) : nullptr;
            if (texture != nullptr && !texture->rgba.empty()) empty = cellIsEmpty(kFontFaces[style.font], *texture, index);
        }
        if (empty) check.codes.push_back(CodeFinding{true, code, drawn[code]});
        if (zeroWidth) zero.push_back(CodeFinding{false, code, drawn[code]});
    }
    check.codes.insert(check.codes.end(), zero.begin(), zero.end());
    return check;
}

std::string gxtCheckText(const GxtCheck& check) {
    static const char* const kKindNames[] = {"hangs", "lines", "offscreen"};
    std::string out;
    long counts[3] = {0, 0, 0};
    for (const TextFinding& finding : check.texts) {
        const int kind = static_cast<int>(finding.kind);
        ++counts[kind];
        out += std::string(kKindNames[kind]) + " " + finding.style + " " + finding.key;
        if (finding.kind == TextFindingKind::lines) out += " " + std::to_string(finding.lines);
        out += "\n";
    }
    long empty = 0;
    long zero = 0;
    for (const CodeFinding& finding : check.codes) {
        (finding.empty ? empty : zero) += 1;
        out += std::string(finding.empty ? "empty " : "zero ") + std::to_string(finding.code) + " " +
               std::to_string(finding.count) + "\n";
    }
    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "%ld keys: %ld hang the game, %ld have too many lines, %ld reach off the screen; "
                  "%ld characters have no glyph, %ld have width 0\n",
                  check.keys, counts[0], counts[1], counts[2], empty, zero);
    return out + summary;
}

std::vector<long> gxtCodeCounts(const GxtText& text) {
    std::vector<long> counts(kCodeCount, 0);
    for (const GxtEntry& entry : text.entries) {
        for (std::uint16_t code : entry.codes) ++counts[code];
    }
    return counts;
}

namespace {

void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

WrittenCharacters writtenCharactersOf(const CharMap& map) {
    WrittenCharacters written{};
    for (int slot = 0; slot < kPropCount; ++slot) {
        const int code = slot + 32;
        const std::uint32_t c = characterOfCode(map, code);
        // Only a character that reads back as this very code is written as
        // itself; control characters never are (the lines hold tabs and ends).
        const bool plain = c >= 0x20 && !(c >= 0x7F && c < 0xA0) && codeOfCharacter(&map, c) == code;
        written.of[slot] = plain ? c : 0;
    }
    return written;
}

std::string utf8OfCodes(const std::vector<std::uint16_t>& codes, const WrittenCharacters& written) {
    std::string out;
    out.reserve(codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        const std::uint32_t c = hasTableSlot(code) ? written.of[code - 32] : 0;
        // A backslash before an x would read as an escape.
        const bool beforeX = c == '\\' && i + 1 < codes.size() && hasTableSlot(codes[i + 1]) && written.of[codes[i + 1] - 32] == 'x';
        if (c != 0 && !beforeX) {
            appendUtf8(out, c);
        } else {
            char escape[16];
            std::snprintf(escape, sizeof escape, "\\x{%X}", static_cast<unsigned>(code));
            out += escape;
        }
    }
    return out;
}

std::string utf8OfCodes(const std::vector<std::uint16_t>& codes, const CharMap& map) {
    return utf8OfCodes(codes, writtenCharactersOf(map));
}
