// Where the game prints each of its texts: a text's uses, each a print
// command's style and the way it makes the text what it draws. Read from
// `uses` text: one key a line, then its uses (`subtitle`, `help`, `bigN`,
// `pager`, …, each optionally `+number` or `+string`); `#` comments; a key
// ending in `*` stands for every key it begins.
#pragma once
#include <string>
#include <vector>

#include "printed_text.h"

// One kind of use: its word in a uses text, the built-in style it prints in
// ("" for texts the game does not draw with its fonts) and its printing.
struct TextUseKind {
    const char* word;
    const char* style;
    Printing printing;
};

struct TextUse {
    std::string name;  // as written: `big2`, `subtitle+number`
    const TextUseKind* kind;
    bool number;  // +number: a number goes into ~1~
    bool string;  // +string: a second text goes into ~a~
};

struct TextUseRule {
    std::string key;
    bool prefix;  // key ended in `*`
    std::vector<TextUse> uses;
};

struct TextUses {
    std::vector<TextUseRule> rules;
};

// The game's kinds of use (GTA III's), and the built-in table of its texts'
// uses: its mission scripts' and its own code's.
extern const TextUseKind kTextUseKinds[];
extern const int kTextUseKindCount;
const TextUses& builtInTextUses();

// Adds the rules of text to uses; false, with the bad line named, otherwise.
bool parseTextUses(const std::string& text, TextUses& uses, std::string& why);
bool readTextUsesFile(const char* path, TextUses& uses, std::string& why);

// Every use of key, each name once, in the order the rules give them.
std::vector<TextUse> usesOfKey(const TextUses& uses, const std::string& key);
