// The options the page gives a forge, as Glyphforge's drawing takes them.
#pragma once
#include <string>
#include <vector>

#include "forge_memory.h"

struct ForgeAxis {
    std::string tag;  // "wght"
    double value;
};

// Draws input with the collection's face, the variable font's axes and the
// pixels per em of each font (0 for the rule's); false, with Glyphforge's
// words, when it cannot.
bool forgeWithOptions(ForgeInput& input, int face, const std::vector<ForgeAxis>& axes, const double (&em)[3],
                      ForgeOutput& output, std::string& why);

// True when Glyphforge can open the bytes as a font; false, with why, otherwise.
bool fontBytesOpen(const std::vector<unsigned char>& bytes, std::string& why);
