// The game's texts as lines of UTF-8 text, one entry a line, KEY<TAB>text,
// for translating and keeping in version control; and those lines read back.
#pragma once
#include <string>
#include <vector>

#include "char_map.h"
#include "gxt_reader.h"

// A key the game's files hold: 1 to 7 of A-Z, 0-9 and _.
bool isGxtKey(const std::string& key);

// A key as text: printable ASCII as itself, every other byte as \x{HEX}.
std::string gxtKeyText(const std::string& key);

// The entry whose key gxtKeyText writes as keyText, or nullptr: a key of
// bytes past ASCII is asked for as it is listed.
const GxtEntry* findGxtEntryByKeyText(const GxtText& text, const std::string& keyText);

// The entries in the order their texts lie in the TDAT chunk (the order they
// were written in, not the keys'); entries sharing a text in key order.
std::vector<GxtEntry> entriesInTextOrder(const GxtText& text);

// One line a entry, KEY<TAB>text and a line feed, the texts through map as
// utf8OfCodes writes them.
std::string gxtTextLines(const std::vector<GxtEntry>& entries, const CharMap& map);

// The lines back as entries in their order: each character through map,
// \x{HEX} (1 to 4 hex digits, not 0) as that code. A byte order mark at the
// start, CR before a line feed and empty lines are passed over. False, with
// "line N: what" in why, for a line that is no entry: no tab, a bad key, a key
// given before, a character the map has no code for, a bad \x{}, or bytes
// that are no UTF-8.
bool parseGxtTextLines(const std::string& utf8, const CharMap& map, std::vector<GxtEntry>& entries, std::string& why);
