// Text as the game draws it: UTF-8 decoded, each character mapped to the
// game's own character code, and the code to a glyph index.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "char_map.h"
#include "game_codes.h"

// A line break in the decoded text.
constexpr int kLineBreak = -1;

// The glyph indices (code - 32) of text, kLineBreak for each newline; a
// character without a glyph in the game (code 0 after the game's mapping,
// and control characters) is left out and counted in skipped.
// With a map, a character it names goes to its slot, any other to the game's
// code unless the map gave that code to another character.
std::vector<int> glyphIndicesOf(const std::string& utf8, int& skipped, const CharMap* map = nullptr);

// The characters glyphIndicesOf skips in text, each once, in the order they
// first come, as code points; at most limit of them.
std::vector<unsigned long> skippedCharactersOf(const std::string& utf8, const CharMap* map, std::size_t limit);

// A UTF-8 text as the game's codes through map (nullptr: the game's own);
// characters with no code are left out and counted in skipped, a newline
// becomes a space (no code breaks a line in the game's text).
std::vector<std::uint16_t> codesOfText(const std::string& utf8, const CharMap* map, int& skipped);

// The code a character has through map (nullptr: the game's own): the code
// the map gives it, else the game's own unless the map gave that code to
// another character; below 32 when it has none.
int codeOfCharacter(const CharMap* map, unsigned long codePoint);

// The character code shows through map: the one the map gives it, else the
// game's own unless the map gives that character to another code; 0 when
// none (a code the map leaves out reads as the game has it, so a map file
// naming only its letters still reads ASCII).
std::uint32_t characterOfCode(const CharMap& map, int code);

// The default preview text: upper-case letters; lower-case letters and
// digits; punctuation and the accented letters the table covers.
extern const char* const kDefaultPreviewText;
