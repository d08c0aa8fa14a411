// The game's texts checked against a table and styles: which would hang the
// game, which have more lines than their style's maxLines, which put glyphs
// off the screen; and which used characters have an empty cell or width 0.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "char_map.h"
#include "font_faces.h"
#include "gxt_reader.h"
#include "prop_table.h"
#include "text_style.h"
#include "txd_reader.h"

enum class TextFindingKind { hangs, lines, offscreen };

struct TextFinding {
    TextFindingKind kind;
    std::string style;
    std::string key;
    int lines;      // the text's line count in that style
    double widest;  // its longest line's length, in design units
};

struct CodeFinding {
    bool empty;  // true: no glyph in its cell; false: width 0
    int code;
    long count;
};

struct GxtCheck {
    std::vector<TextFinding> texts;  // by style in the given order, then keys in file order
    std::vector<CodeFinding> codes;  // empty ones then zero ones, each ascending by code
    long keys;
    bool hangs;  // any style's text hangs the game
};

// A cell of a decoded texture the game draws nothing of: every pixel's
// alpha dropped.
bool cellIsEmpty(const FontFace& face, const Texture& texture, int index);

// Checks every entry in every style. textures may be nullptr (then no empty
// cells are looked for); a texture missing for a style's font leaves its
// codes unchecked for emptiness.
GxtCheck checkGxt(const GxtText& text, const std::vector<TextStyle>& styles, const PropTable& table,
                  const TextureDictionary* textures);

// One finding a line: `hangs STYLE KEY`, `lines STYLE KEY N`, `offscreen STYLE
// KEY`, `empty CODE COUNT`, `zero CODE COUNT`; then a summary line.
std::string gxtCheckText(const GxtCheck& check);

// The texts' codes, tokens included: count by code (65536 entries).
std::vector<long> gxtCodeCounts(const GxtText& text);

// codes as UTF-8 through map; a code the map does not name (below 32 too),
// and one whose character the map gives to another code, as \x{HEX}
// (upper-case hex), so that the text reads back as the same codes.
std::string utf8OfCodes(const std::vector<std::uint16_t>& codes, const CharMap& map);

// The character each code is written as by utf8OfCodes (by slot), 0 where
// it is written \x{HEX}: worked out once for many texts.
struct WrittenCharacters {
    std::uint32_t of[kPropCount];
};
WrittenCharacters writtenCharactersOf(const CharMap& map);
std::string utf8OfCodes(const std::vector<std::uint16_t>& codes, const WrittenCharacters& written);
