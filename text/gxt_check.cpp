#include "gxt_check.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "counted_words.h"
#include "font_faces.h"
#include "plain_text.h"
#include "game_text.h"
#include "screen_drawing.h"
#include "printed_text.h"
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

GxtSharedTexts sharedTextsOf(const GxtText& text) {
    GxtSharedTexts shared;
    std::map<std::tuple<const void*, std::size_t, std::size_t>, std::size_t> indexOf;
    shared.textOf.reserve(text.entries.size());
    for (std::size_t i = 0; i < text.entries.size(); ++i) {
        const auto placed = indexOf.emplace(text.entries[i].codes.identity(), shared.firstEntry.size());
        if (placed.second) {
            shared.firstEntry.push_back(i);
            shared.uses.push_back(0);
        }
        shared.textOf.push_back(placed.first->second);
        ++shared.uses[placed.first->second];
    }
    return shared;
}

namespace {

constexpr const char* const kKindNames[] = {"hangs", "lines", "offscreen", "radar", "overflow"};
constexpr int kKindCount = sizeof kKindNames / sizeof kKindNames[0];

// Whether a line's quads lie over the radar's map.
bool coversRadar(const TextLayout& layout, const TextStyle& style) {
    if (!style.overRadar) return false;
    const double height = 20 * style.scaleY;
    for (const LaidLine& line : layout.lines) {
        if (line.x < kRadarMap.right && line.x + line.length > kRadarMap.left && line.y < kRadarMap.bottom &&
            line.y + height > kRadarMap.top) {
            return true;
        }
    }
    return false;
}

// The game shows these texts only in Windows' own message boxes.
bool onlyInWindows(const std::string& key) {
    const std::vector<TextUse> uses = usesOfKey(builtInTextUses(), key);
    if (uses.empty()) return false;
    for (const TextUse& use : uses) {
        if (use.kind->style[0] != '\0') return false;
    }
    return true;
}

// What a style's own print command does to its texts.
Printing printingOfStyle(const std::string& name) {
    for (int i = 0; i < kTextUseKindCount; ++i) {
        if (name == kTextUseKinds[i].style) return kTextUseKinds[i].printing;
    }
    return Printing::asStored;
}

// What a text's layout in one style shows, and the codes it draws.
struct LaidText {
    bool drawn = false;
    bool hangs = false;
    bool offscreen = false;
    bool radar = false;
    bool overflows = false;
    int lines = 0;
    double widest = 0;
    std::vector<std::uint16_t> codes;
};

struct Checking {
    const GxtText& text;
    const PropTable& table;
    GxtCheck check{};
    // By font, how often each code is drawn, and the style its widths are read in.
    std::vector<std::vector<long>> drawn = std::vector<std::vector<long>>(kFontCount);
    std::vector<const TextStyle*> fontStyle = std::vector<const TextStyle*>(kFontCount, nullptr);
    // A text's codes count once in each font, however many of its styles use it.
    std::vector<std::vector<bool>> counted = std::vector<std::vector<bool>>(kFontCount);
    // Entries that share one text (an offset of the file) and are printed
    // alike are laid out once: a file of many keys on one text costs one text.
    std::map<std::tuple<std::tuple<const void*, std::size_t, std::size_t>, std::string, int, std::vector<int>>, LaidText>
        laid{};
    LaidText withInsertedText{};  // the last text printed with another key's in it, laid out each time
};

// The text printed and laid out in style, or as it was for an entry of the
// same text printed alike.
const LaidText& laidText(Checking& checking, const GxtEntry& entry, const TextStyle& style, Printing printing,
                         const PrintValues& values) {
    const auto key = std::make_tuple(entry.codes.identity(), style.name, static_cast<int>(printing),
                                     std::vector<int>(values.numbers, values.numbers + kNumbersOfAMessage));
    // A text with another key's inserted is no shared text: it is laid out each time.
    if (values.inserted == nullptr) {
        const auto known = checking.laid.find(key);
        if (known != checking.laid.end()) return known->second;
    }
    LaidText result;
    const PrintedText printed = textAsPrinted(entry.codes, printing, values, checking.text, kDefaultControls);
    const TextLayout layout = layoutText(printed.codes, style, checking.table);
    result.drawn = !layout.lines.empty() || printed.codes.empty();  // `*`: never drawn
    result.hangs = layout.hangs;
    result.lines = static_cast<int>(layout.lines.size());
    for (const LaidLine& line : layout.lines) result.widest = std::max(result.widest, line.length);
    result.offscreen = offScreen(layout);
    result.radar = coversRadar(layout, style);
    result.overflows = printed.overflows;
    for (const LaidLine& line : layout.lines) {
        for (const LaidGlyph& glyph : line.glyphs) result.codes.push_back(glyph.code);
    }
    if (values.inserted != nullptr) return checking.withInsertedText = std::move(result);
    return checking.laid[key] = std::move(result);
}

void checkOne(Checking& checking, const GxtEntry& entry, const TextStyle& style, Printing printing,
              const PrintValues& values, const std::string& use) {
    const LaidText& laid = laidText(checking, entry, style, printing, values);
    if (!laid.drawn) return;
    const int lines = laid.lines;
    const double widest = laid.widest;
    const auto found = [&](TextFindingKind kind) {
        checking.check.texts.push_back(TextFinding{kind, style.name, entry.key, lines, widest, use});
    };
    if (laid.hangs) found(TextFindingKind::hangs);
    if (style.maxLines > 0 && lines > style.maxLines) found(TextFindingKind::lines);
    if (laid.offscreen) found(TextFindingKind::offscreen);
    if (laid.radar) found(TextFindingKind::radar);
    if (laid.overflows) found(TextFindingKind::overflow);
    checking.check.hangs = checking.check.hangs || laid.hangs;
    if (style.font < 0 || style.font >= kFontCount) return;
    std::vector<bool>& counted = checking.counted[static_cast<std::size_t>(style.font)];
    counted.resize(checking.text.entries.size());
    const std::size_t index = static_cast<std::size_t>(&entry - checking.text.entries.data());
    if (counted[index]) return;
    counted[index] = true;
    std::vector<long>& drawn = checking.drawn[static_cast<std::size_t>(style.font)];
    if (drawn.empty()) drawn.assign(kCodeCount, 0);
    for (const std::uint16_t code : laid.codes) ++drawn[code];
}

// The codes drawn in each font whose cell is empty or whose width is 0.
void checkCodes(Checking& checking, const TextureDictionary* textures) {
    for (int font = 0; font < kFontCount; ++font) {
        const std::vector<long>& drawn = checking.drawn[static_cast<std::size_t>(font)];
        const TextStyle* style = checking.fontStyle[static_cast<std::size_t>(font)];
        if (drawn.empty() || style == nullptr) continue;
        const Texture* texture = textures != nullptr ? findTexture(*textures, kFontFaces[font].textureName) : nullptr;
        if (texture != nullptr && texture->rgba.empty()) texture = nullptr;
        std::vector<CodeFinding> zero;
        for (int code = 0; code < kCodeCount; ++code) {
            if (drawn[code] == 0 || code == ' ') continue;
            const bool slot = hasTableSlot(code);
            const bool empty = !slot || (texture != nullptr && cellIsEmpty(kFontFaces[font], *texture, code - 32));
            if (empty) checking.check.codes.push_back(CodeFinding{true, code, drawn[code], font});
            if (slot && widthOfCode(code, *style, checking.table) == 0) {
                zero.push_back(CodeFinding{false, code, drawn[code], font});
            }
        }
        checking.check.codes.insert(checking.check.codes.end(), zero.begin(), zero.end());
    }
}

}  // namespace

bool styleOfUse(const TextUse& use, const std::string& language, TextStyle& style) {
    const TextStyle* builtIn = use.kind->style[0] != '\0' ? builtInStyle(use.kind->style) : nullptr;
    if (builtIn == nullptr) return false;
    style = styleInLanguage(*builtIn, language);
    return true;
}

PrintValues valuesOfUse(const TextUse& use, const PrintSettings& settings) {
    if (settings.numberGiven) return valuesOfNumber(settings.number);
    return use.number ? valuesOfNumber(kWidestPrintedNumber) : noValues();
}

GxtCheck checkGxt(const GxtText& text, const std::vector<TextStyle>& styles, const PropTable& table,
                  const TextureDictionary* textures, const PrintSettings& settings) {
    Checking checking{text, table};
    checking.check.keys = static_cast<long>(text.entries.size());
    std::vector<TextStyle> scaled;
    for (const TextStyle& style : styles) scaled.push_back(styleInLanguage(style, settings.language));
    const PrintValues values = settings.numberGiven ? valuesOfNumber(settings.number) : noValues();
    for (std::size_t s = 0; s < scaled.size(); ++s) {
        std::size_t font = static_cast<std::size_t>(scaled[s].font);
        if (font < checking.fontStyle.size() && checking.fontStyle[font] == nullptr) checking.fontStyle[font] = &scaled[s];
    }
    std::vector<bool> windows;
    for (const GxtEntry& entry : text.entries) {
        windows.push_back(onlyInWindows(entry.key));
        if (windows.back()) ++checking.check.windows;
    }
    for (std::size_t s = 0; s < scaled.size(); ++s) {
        for (std::size_t i = 0; i < text.entries.size(); ++i) {
            if (!windows[i]) checkOne(checking, text.entries[i], scaled[s], printingOfStyle(scaled[s].name), values, "");
        }
    }
    checkCodes(checking, textures);
    return checking.check;
}

GxtCheck checkGxtUses(const GxtText& text, const TextUses& uses, const PropTable& table,
                      const TextureDictionary* textures, const PrintSettings& settings) {
    Checking checking{text, table};
    checking.check.keys = static_cast<long>(text.entries.size());
    checking.check.byUses = true;
    for (const GxtEntry& entry : text.entries) {
        const std::vector<TextUse> found = usesOfKey(uses, entry.key);
        if (found.empty()) {
            checking.check.unshown.push_back(entry.key);
            continue;
        }
        bool drawn = false;
        for (const TextUse& use : found) {
            TextStyle style{};
            if (!styleOfUse(use, settings.language, style)) continue;
            drawn = true;
            checkOne(checking, entry, style, use.kind->printing, valuesOfUse(use, settings), use.name);
        }
        if (!drawn) ++checking.check.windows;
    }
    // A font's widths are read as its built-in styles read them: proportional
    // where one of them is (BANK, HEADING), else as the pager does.
    for (const bool proportional : {true, false}) {
        for (int i = 0; i < kBuiltInStyleCount; ++i) {
            const TextStyle* style = kBuiltInStyles[i];
            if (style->font >= 0 && style->font < kFontCount && style->proportional == proportional &&
                checking.fontStyle[static_cast<std::size_t>(style->font)] == nullptr) {
                checking.fontStyle[static_cast<std::size_t>(style->font)] = style;
            }
        }
    }
    checkCodes(checking, textures);
    return checking.check;
}

PrintedText entryAsPrinted(const GxtText& text, const GxtEntry& entry, const TextUses& uses, const std::string& style,
                           const PrintSettings& settings) {
    for (const TextUse& use : usesOfKey(uses, entry.key)) {
        if (style == use.kind->style) {
            return textAsPrinted(entry.codes, use.kind->printing, valuesOfUse(use, settings), text, kDefaultControls);
        }
    }
    const PrintValues values = settings.numberGiven ? valuesOfNumber(settings.number) : noValues();
    return textAsPrinted(entry.codes, printingOfStyle(style), values, text, kDefaultControls);
}

std::string styleOfFirstUse(const TextUses& uses, const std::string& key) {
    for (const TextUse& use : usesOfKey(uses, key)) {
        if (use.kind->style[0] != '\0') return use.kind->style;
    }
    return "";
}

std::string textFindingLine(const TextFinding& finding) {
    const int kind = static_cast<int>(finding.kind);
    std::string line = std::string(kKindNames[kind]) + " " + finding.style + " " + finding.key;
    if (finding.kind == TextFindingKind::lines) line += " " + std::to_string(finding.lines);
    if (!finding.use.empty()) line += " use " + finding.use;
    return line;
}

std::string gxtCheckText(const GxtCheck& check, bool all) {
    std::string out;
    long counts[kKindCount] = {};
    for (const TextFinding& finding : check.texts) {
        ++counts[static_cast<int>(finding.kind)];
        out += textFindingLine(finding) + "\n";
    }
    long empty = 0;
    long zero = 0;
    for (const CodeFinding& finding : check.codes) {
        (finding.empty ? empty : zero) += 1;
        out += std::string(finding.empty ? "empty " : "zero ") + std::to_string(finding.code) + " " +
               std::to_string(finding.count) + " " + kFontFaces[finding.font].option + "\n";
    }
    if (all) {
        for (const std::string& key : check.unshown) out += "unshown " + key + "\n";
    }
    out += counted(check.keys, "key", "keys") + ": " + counted(counts[0], "hangs", "hang") + " the game, " +
           counted(counts[1], "has", "have") + " too many lines, " + counted(counts[2], "reaches", "reach") +
           " off the screen, " + counted(counts[3], "covers", "cover") + " the radar, " +
           counted(counts[4], "overflows", "overflow") + " the game's buffer; " +
           counted(empty, "character has", "characters have") + " no glyph, " + counted(zero, "has", "have") + " width 0";
    if (check.byUses) {
        out += "; " + std::to_string(check.unshown.size()) + " not shown by the game";
    }
    if (check.windows > 0) out += "; " + std::to_string(check.windows) + " shown only in Windows' message boxes, not checked";
    return out + "\n";
}

std::vector<long> gxtCodeCounts(const GxtText& text) {
    std::vector<long> counts(kCodeCount, 0);
    const GxtSharedTexts shared = sharedTextsOf(text);
    for (std::size_t t = 0; t < shared.firstEntry.size(); ++t) {
        for (std::uint16_t code : text.entries[shared.firstEntry[t]].codes) counts[code] += shared.uses[t];
    }
    return counts;
}

namespace {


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
