// Which character each of the game's 192 glyph slots shows: the game's own
// codes, a translation's, or a map file of `CODE U+XXXX` lines.
#pragma once
#include <cstdint>
#include <string>

#include "prop_table.h"

struct CharMap {
    std::uint32_t codePoint[kPropCount];  // by slot (code - 32); 0 for a slot that shows nothing mapped
};

struct BuiltInCharMap {
    const char* name;
    const char* description;
    void (*fill)(CharMap& map);
};

// game, russian, polish.
extern const BuiltInCharMap kBuiltInCharMaps[];
extern const int kBuiltInCharMapCount;

// The built-in map of that name, else the map file at that path. False, with
// what is wrong in why (a bad line named by its number), when neither is there
// or the file has a line that is no mapping.
bool charMapByName(const char* nameOrFile, CharMap& map, std::string& why);

// The slot that shows codePoint, or -1.
int slotOfCodePoint(const CharMap& map, std::uint32_t codePoint);
