// The game's texts checked against a table and styles, each made what the
// game draws first: which would hang the game, which have more lines than
// their style's maxLines, which put glyphs off the screen, which subtitles
// cover the radar, which pass the game's 255-character buffer; and which
// used characters have an empty cell or width 0.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "char_map.h"
#include "font_faces.h"
#include "gxt_reader.h"
#include "prop_table.h"
#include "text_style.h"
#include "text_uses.h"
#include "txd_reader.h"

enum class TextFindingKind { hangs, lines, offscreen, radar, overflow };

struct TextFinding {
    TextFindingKind kind;
    std::string style;
    std::string key;
    int lines;      // the text's line count in that style
    double widest;  // its longest line's length, in design units
    std::string use;  // the use it was checked in; "" when checked in a style asked for
};

struct CodeFinding {
    bool empty;  // true: no glyph in its cell; false: width 0
    int code;
    long count;
    int font;    // the font it is drawn in
};

struct GxtCheck {
    std::vector<TextFinding> texts;  // by uses: keys in file order, each's uses in order; else by style, then key
    std::vector<CodeFinding> codes;  // by font; empty ones then zero ones, each ascending by code
    long keys;
    bool hangs;  // any text hangs the game
    bool byUses;                       // checked where the game prints each text
    std::vector<std::string> unshown;  // keys no use names, in file order
    long windows;                      // texts in Windows' own message boxes, not checked
};

// The distinct texts among the entries: entries sharing one (an offset of
// the file) are laid out and counted once, whatever their number.
struct GxtSharedTexts {
    std::vector<std::size_t> textOf;      // by entry: the index of its text
    std::vector<std::size_t> firstEntry;  // by text: the first entry that has it
    std::vector<long> uses;               // by text: how many entries have it
};
GxtSharedTexts sharedTextsOf(const GxtText& text);

// How texts are made what the game draws: the language (its styles' scales)
// and the number put into each ~1~ (numberGiven), else the widest a use
// with a number allows (kWidestPrintedNumber) and the game's -1 for the rest.
struct PrintSettings {
    std::string language;
    bool numberGiven;
    int number;
};

// The number a `+number` use is checked with: the eight digits of the widest
// amount of money the HUD shows.
constexpr int kWidestPrintedNumber = 99999999;

// A cell of a decoded texture the game draws nothing of: every pixel's
// alpha dropped.
bool cellIsEmpty(const FontFace& face, const Texture& texture, int index);

// Checks every entry in every style, printed as that style's use prints it.
// textures may be nullptr (then no empty cells are looked for); a texture
// missing for a font leaves its codes unchecked for emptiness. Texts the game
// shows only in Windows' message boxes are left out.
GxtCheck checkGxt(const GxtText& text, const std::vector<TextStyle>& styles, const PropTable& table,
                  const TextureDictionary* textures, const PrintSettings& settings = PrintSettings{});

// Checks each entry in the styles of its uses only; an entry no use names is
// not shown by the game, counted in unshown.
GxtCheck checkGxtUses(const GxtText& text, const TextUses& uses, const PropTable& table,
                      const TextureDictionary* textures, const PrintSettings& settings);

// The style a use prints in, scaled for the language; false for a use the
// game does not draw with its fonts.
bool styleOfUse(const TextUse& use, const std::string& language, TextStyle& style);

// The values a use's text is printed with.
PrintValues valuesOfUse(const TextUse& use, const PrintSettings& settings);

// entry as the game prints it in the style named: as its use in that style
// prints it, else as that style's own print command does (names: as stored).
PrintedText entryAsPrinted(const GxtText& text, const GxtEntry& entry, const TextUses& uses, const std::string& style,
                           const PrintSettings& settings);

// The style of key's first use the game draws with its fonts, or "".
std::string styleOfFirstUse(const TextUses& uses, const std::string& key);

// One finding a line: `hangs STYLE KEY`, `lines STYLE KEY N`, `offscreen STYLE
// KEY`, `radar STYLE KEY`, `overflow STYLE KEY`, each followed by ` use USE`
// when checked by uses; `empty CODE COUNT FONT`, `zero CODE COUNT FONT`; with
// all, `unshown KEY` for each key no use names; then a summary line.
std::string gxtCheckText(const GxtCheck& check, bool all = false);

// A finding's line as gxtCheckText prints it, without its newline.
std::string textFindingLine(const TextFinding& finding);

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
