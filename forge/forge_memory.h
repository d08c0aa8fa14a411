// The drawing of a font into the game's font textures and widths, in memory:
// what Glyphforge does between reading its inputs and writing its outputs,
// so that Glyphstudio draws the same bytes from the same options.
#pragma once
#include <string>
#include <vector>

#include "char_map.h"
#include "prop_table.h"

struct ForgeInput {
    const std::vector<unsigned char>* font = nullptr;
    std::string fontName;                               // for the messages
    const CharMap* map = nullptr;
    const std::vector<unsigned char>* base = nullptr;   // a dictionary to draw over, or none for a new one
    std::string baseName;
    const PropTable* baseTable = nullptr;               // the widths to draw over, or none
    bool drawn[3] = {true, true, true};                 // BANK, PAGER, HEADING
    long em[3] = {0, 0, 0};                             // pixels per em, 0 for the fitting scale
};

struct ForgeOutput {
    std::vector<unsigned char> dictionary;
    PropTable widths{};
    std::vector<std::string> report;  // the lines Glyphforge prints, without line ends
    double ppem[3] = {0, 0, 0};       // the size each drawn font was drawn at, 0 for one not drawn
};

// False, with the line Glyphforge prints ("[Error] FILE: what; nothing was
// written") in failure, when the font or the base cannot be drawn.
bool forgeInMemory(const ForgeInput& input, ForgeOutput& output, std::string& failure);

// True when the bytes are a font the drawing takes; false, with why, otherwise.
bool fontFileOpens(const std::vector<unsigned char>& bytes, std::string& why);
