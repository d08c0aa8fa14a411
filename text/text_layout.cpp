#include "text_layout.h"

#include <algorithm>
#include <cmath>

#include "font_faces.h"

namespace {

constexpr std::uint16_t kSpace = ' ';
constexpr std::uint16_t kTilde = '~';
constexpr double kCellQuadWidth = 32;
constexpr double kCellQuadHeight = 20;
constexpr double kPagerQuadHeight = 16;
constexpr double kLineHeight = 18;  // 32 / 2 + 2
constexpr double kBoxMarginPx = 4;
constexpr double kCentredBoxMarginPx = 2;

struct TokenColour {
    std::uint16_t letter;
    TextColour colour;
};

constexpr TokenColour kTokenColours[] = {
    {'b', {128, 167, 243, 255}}, {'g', {95, 160, 106, 255}}, {'h', {225, 225, 225, 255}}, {'l', {0, 0, 0, 255}},
    {'p', {168, 110, 252, 255}}, {'r', {113, 43, 73, 255}},  {'w', {175, 175, 175, 255}}, {'y', {210, 196, 106, 255}},
};

// A colour token changes the colour only while it is not black.
void applyToken(std::uint16_t letter, TextColour& colour) {
    if (colour.r == 0 && colour.g == 0 && colour.b == 0) return;
    for (const TokenColour& token : kTokenColours) {
        if (token.letter == letter) colour = token.colour;
    }
}

// One code's advance as the game computes it: its width times the scale, in
// single precision.
float gameAdvanceOf(std::uint16_t code, const TextStyle& style, const PropTable& table) {
    return static_cast<float>(widthOfCode(code, style, table)) * static_cast<float>(style.scaleX);
}

struct Word {
    std::vector<LaidGlyph> glyphs;  // positions still unset
    double width = 0;
    float gameWidth = 0;  // as the game sums it, in single precision
    bool spaceAfter = false;
    TextColour spaceColour{};
};

// The words of codes: the characters up to a space or the end, tokens
// applied and left out. After a token's closing `~` the next character is
// taken as it is, as the game does (a second `~` there draws).
std::vector<Word> wordsOf(const std::vector<std::uint16_t>& codes, const TextStyle& style, const PropTable& table) {
    std::vector<Word> words(1);
    TextColour colour = style.colour;
    bool afterToken = false;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::uint16_t code = codes[i];
        if (code == kSpace) {
            words.back().spaceAfter = true;
            words.back().spaceColour = colour;
            words.emplace_back();
            afterToken = false;
            continue;
        }
        if (code == kTilde && !afterToken) {
            std::size_t closing = i + 1;
            while (closing < codes.size() && codes[closing] != kTilde) ++closing;
            if (i + 1 < closing) applyToken(codes[i + 1], colour);
            i = closing;  // the loop steps past the closing `~`
            afterToken = true;
            continue;
        }
        afterToken = false;
        Word& word = words.back();
        word.glyphs.push_back(LaidGlyph{code, 0, 0, 0, 0, colour});
        word.width += advanceOfCode(code, style, table);
        word.gameWidth += gameAdvanceOf(code, style, table);
    }
    return words;
}

bool centredStyle(const TextStyle& style) { return style.align == TextAlign::centre; }
bool rightStyle(const TextStyle& style) { return style.align == TextAlign::right; }

}  // namespace

std::string numberText(double value) {
    const long long tenThousandths = std::llround(value * 10000);
    const long long whole = tenThousandths / 10000;
    long long fraction = tenThousandths % 10000;
    std::string text = tenThousandths < 0 && whole == 0 ? "-" : "";
    text += std::to_string(whole);
    if (fraction != 0) {
        if (fraction < 0) fraction = -fraction;
        std::string part = std::to_string(fraction);
        part = "." + std::string(4 - part.size(), '0') + part;
        while (part.back() == '0') part.pop_back();
        text += part;
    }
    return text;
}

bool hasTableSlot(int code) { return code >= 32 && code < 32 + kPropCount; }

int widthOfCode(int code, const TextStyle& style, const PropTable& table) {
    if (code < 32 || style.font < 0 || style.font >= kFontCount) return 0;
    if (!style.proportional) return table.font[style.font].unprop;
    // Past its font's 193 widths the index runs on into the next font's.
    constexpr int kWidthsPerFont = kPropCount + 1;
    const int flat = style.font * kWidthsPerFont + (code - 32);
    if (flat >= kFontCount * kWidthsPerFont) return 0;
    const FontProps& font = table.font[flat / kWidthsPerFont];
    const int index = flat % kWidthsPerFont;
    return index < kPropCount ? font.prop[index] : font.unprop;
}

double advanceOfCode(std::uint16_t code, const TextStyle& style, const PropTable& table) {
    return widthOfCode(code, style, table) * style.scaleX;
}

TextLayout layoutText(const std::vector<std::uint16_t>& codes, const TextStyle& style, const PropTable& table,
                      PixelSize px) {
    TextLayout layout{};
    if (!codes.empty() && codes[0] == '*') return layout;
    // The pager shows a window of its text; a final space is dropped before layout.
    std::vector<std::uint16_t> shown(codes.begin(), style.window > 0 && codes.size() > static_cast<std::size_t>(style.window)
                                                        ? codes.begin() + style.window
                                                        : codes.end());
    if (!shown.empty() && shown.back() == kSpace) shown.pop_back();
    const double xstart = style.x.units + style.x.px * px.width;
    const double ystart = style.y.units + style.y.px * px.height;
    const double wrapX = style.wrapX.units + style.wrapX.px * px.width;
    const double space = advanceOfCode(kSpace, style, table);
    const bool centred = centredStyle(style);
    const bool right = rightStyle(style);
    const double penStart = centred || right ? 0 : xstart;
    const double limit = centred ? style.centreSize : right ? xstart - style.rightJustifyWrap : wrapX;
    std::vector<Word> words = shown.empty() ? std::vector<Word>{} : wordsOf(shown, style, table);

    // The game's line counter starts centred and right-aligned text at 0 and
    // measures it against centreSize and wrapX; it never places a word wider.
    const float hangWidth = static_cast<float>(centred ? style.centreSize : right ? wrapX : wrapX - xstart);
    layout.hangLine = -1;
    std::size_t hangWord = words.size();
    for (std::size_t i = 0; i < words.size() && hangWord == words.size(); ++i) {
        if (style.countsLines && words[i].gameWidth > hangWidth) hangWord = i;
    }
    layout.hangs = hangWord < words.size();

    // Lines of words: a line's first word always placed, any later one that
    // does not fit starts the next line.
    struct LineWords {
        std::size_t first, end;
        double length;
    };
    std::vector<LineWords> lines;
    // Whether a word fits is decided in single precision, as the game adds
    // each word and then its space.
    const float gameSpace = gameAdvanceOf(kSpace, style, table);
    const float gameLimit = static_cast<float>(limit);
    float gameX = static_cast<float>(penStart);
    double x = penStart;
    std::size_t first = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > first && gameX + words[i].gameWidth > gameLimit) {
            lines.push_back(LineWords{first, i, x - penStart});
            first = i;
            x = penStart;
            gameX = static_cast<float>(penStart);
        }
        x += words[i].width + (words[i].spaceAfter ? space : 0);
        gameX += words[i].gameWidth;
        if (words[i].spaceAfter) gameX += gameSpace;
    }
    if (!words.empty()) lines.push_back(LineWords{first, words.size(), x - penStart});
    for (std::size_t n = 0; n < lines.size() && layout.hangs && layout.hangLine < 0; ++n) {
        if (hangWord < lines[n].end) layout.hangLine = static_cast<int>(n);
    }

    const bool pager = style.font >= 0 && style.font < kFontCount && kFontFaces[style.font].drawsWidthOnly;
    const double lineHeight = kLineHeight * style.scaleY;
    double longest = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const LineWords& line = lines[n];
        const bool last = n + 1 == lines.size();
        LaidLine laid{};
        laid.length = line.length;
        laid.x = centred ? xstart - line.length / 2 : right ? xstart - line.length : xstart;
        laid.y = ystart + lineHeight * static_cast<double>(n);
        longest = std::max(longest, line.length);
        const std::size_t count = line.end - line.first;
        const double extra =
            style.align == TextAlign::justify && !last && count > 1
                ? (wrapX - (penStart + line.length)) / static_cast<double>(count - 1)
                : 0;
        double pen = laid.x;
        auto place = [&](LaidGlyph glyph, double advance) {
            glyph.x = pen;
            glyph.y = laid.y;
            glyph.w = pager ? advance : kCellQuadWidth * style.scaleX;
            glyph.h = (pager ? kPagerQuadHeight : kCellQuadHeight) * style.scaleY;
            laid.glyphs.push_back(glyph);
        };
        for (std::size_t i = line.first; i < line.end; ++i) {
            for (const LaidGlyph& glyph : words[i].glyphs) {
                const double advance = advanceOfCode(glyph.code, style, table);
                place(glyph, advance);
                pen += advance;
            }
            if (words[i].spaceAfter) {
                place(LaidGlyph{kSpace, 0, 0, 0, 0, words[i].spaceColour}, space);
                pen += space + extra;
            }
        }
        layout.lines.push_back(std::move(laid));
    }

    if (style.background) {
        const double bottom = ystart + lineHeight * static_cast<double>(lines.size());
        layout.hasBox = true;
        if (centred) {
            const double half = (style.backgroundOnlyText ? longest : style.centreSize) / 2;
            layout.box[0] = xstart - half - kBoxMarginPx * px.width;
            layout.box[1] = ystart - kCentredBoxMarginPx * px.height;
            layout.box[2] = xstart + half + kBoxMarginPx * px.width;
            layout.box[3] = bottom + kCentredBoxMarginPx * px.height;
        } else {
            layout.box[0] = xstart - kBoxMarginPx * px.width;
            layout.box[1] = ystart;
            layout.box[2] = wrapX;
            layout.box[3] = bottom + kBoxMarginPx * px.height;
        }
    }
    return layout;
}

std::string layoutJson(const TextLayout& layout) {
    std::string json = "{\"lines\":[";
    for (std::size_t n = 0; n < layout.lines.size(); ++n) {
        const LaidLine& line = layout.lines[n];
        if (n > 0) json += ',';
        json += "{\"x\":" + numberText(line.x) + ",\"y\":" + numberText(line.y) + ",\"glyphs\":[";
        for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
            const LaidGlyph& glyph = line.glyphs[i];
            if (i > 0) json += ',';
            json += "{\"code\":" + std::to_string(glyph.code) + ",\"x\":" + numberText(glyph.x) +
                    ",\"y\":" + numberText(glyph.y) + ",\"w\":" + numberText(glyph.w) + ",\"h\":" + numberText(glyph.h) + "}";
        }
        json += "]}";
    }
    json += "],\"box\":";
    if (layout.hasBox) {
        json += "[" + numberText(layout.box[0]) + "," + numberText(layout.box[1]) + "," + numberText(layout.box[2]) + "," +
                numberText(layout.box[3]) + "]";
    } else {
        json += "null";
    }
    json += std::string(",\"hangs\":") + (layout.hangs ? "true" : "false") + "}";
    return json;
}
