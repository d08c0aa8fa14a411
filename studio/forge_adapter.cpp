/*
 * Checks the page's options before any drawing: only face 0, no axes and whole pixels per em pass
 * on to forgeInMemory.
 */
#include "forge_adapter.h"

#include <cmath>

bool forgeWithOptions(ForgeInput& input, int face, const std::vector<ForgeAxis>& axes, const double (&em)[3],
                      ForgeOutput& output, std::string& why) {
    if (face != 0) {
        why = "[Error] " + input.fontName + ": has one face only (face 0)";
        return false;
    }
    if (!axes.empty()) {
        why = "[Error] " + input.fontName + ": is no variable font";
        return false;
    }
    for (int id = 0; id < 3; ++id) {
        // 24 equals its floor and passes, 24.5 does not. The sizes before a refused one are
        // already in input by then.
        if (em[id] != std::floor(em[id])) {
            why = "[Error] pixels per em are whole numbers";
            return false;
        }
        input.em[id] = static_cast<long>(em[id]);
    }
    return forgeInMemory(input, output, why);
}

bool fontBytesOpen(const std::vector<unsigned char>& bytes, std::string& why) { return fontFileOpens(bytes, why); }
