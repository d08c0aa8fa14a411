// One string of the game's codes laid out as the game lays it out: words,
// wrap, alignment, justification, line height, tokens, the box, and whether
// counting its lines would hang the game. Everything in design units; the
// style's px constants are converted by pxWidth/pxHeight (1 each: taken as
// design units; 640/W and 448/H on a W × H screen).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "prop_table.h"
#include "text_style.h"

// The game's layout space, stretched to the screen.
constexpr double kDesignWidth = 640;
constexpr double kDesignHeight = 448;

struct LaidGlyph {
    std::uint16_t code;  // the game's code (space included); tokens are no glyphs
    double x, y, w, h;   // the quad
    TextColour colour;   // the style's, or the last colour token's
};

struct LaidLine {
    double x, y;   // where the line starts
    double length; // its length (a non-final line's trailing space included)
    std::vector<LaidGlyph> glyphs;
};

struct TextLayout {
    std::vector<LaidLine> lines;  // none for a text starting with `*`
    bool hasBox;
    double box[4];  // left, top, right, bottom
    bool hangs;     // the game would hang counting its lines
    int hangLine;   // the line of the first word it hangs on; -1 when it does not
};

struct PixelSize {
    double width = 1, height = 1;  // one screen pixel in design units
};

TextLayout layoutText(const std::vector<std::uint16_t>& codes, const TextStyle& style, const PropTable& table,
                      PixelSize px = PixelSize{});

// {"lines": [{"x", "y", "glyphs": [{"code", "x", "y", "w", "h"}]}], "box": [l, t, r, b] or null,
//  "hangs": bool}, numbers to 4 decimals at most, no spaces, no newline.
std::string layoutJson(const TextLayout& layout);

// The advance of one code in design units: its width × scale x; 0 for a code
// below 32 or past every font's widths.
double advanceOfCode(std::uint16_t code, const TextStyle& style, const PropTable& table);

// Whether code has a slot in the table (32 to 223).
bool hasTableSlot(int code);

// The table's width of code in the style's font as the game reads it: its
// proportional width, or the font's unproportional one. Past the font's 193
// widths the game reads on into the next font's (BANK's code 224 is its
// unproportional width, 225 on PAGER's); 0 below 32 and past HEADING's.
int widthOfCode(int code, const TextStyle& style, const PropTable& table);

// A design-unit number as the layout prints it: at most 4 decimals, no
// trailing zeros, the same bytes on every platform.
std::string numberText(double value);
