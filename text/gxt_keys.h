// What is wrong with a text file's keys: the game finds a key by halves in
// the TKEY chunk, so keys out of order or given twice may not be found
// (the game then shows its "missing" text); and the game's keys are ASCII,
// so one with bytes of 0x80 or more is asked for by no script.
#pragma once
#include <string>
#include <vector>

#include "gxt_reader.h"

enum class KeyFindingKind { unsorted, duplicate, notAscii };

struct KeyFinding {
    KeyFindingKind kind;
    std::string key;
    std::string before;  // unsorted: the key before it, which it should precede
};

// In the order of the TKEY chunk: every key that sorts before the one before
// it, every key given again, every key with a byte of 0x80 or more.
std::vector<KeyFinding> keyFindingsOf(const GxtText& text);

// One line a finding: `unsorted KEY after BEFORE`, `duplicate KEY`,
// `not-ascii KEY` (keys as gxtKeyText writes them).
std::string keyFindingsText(const std::vector<KeyFinding>& findings);
