// Glyphforge's options: FONT, then --name value pairs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "forge_in_memory.h"

struct ForgeRequest {
    const char* font = nullptr;
    const char* map = nullptr;
    const char* out = nullptr;
    const char* widths = nullptr;
    const char* base = nullptr;
    const char* baseTable = nullptr;
    unsigned face = 0;
    std::vector<ForgeAxis> axes;
    bool drawn[3] = {true, true, true};  // BANK, PAGER, HEADING: every --font named, else all
    std::int32_t em64[3] = {0, 0, 0};    // pixels per em in 64ths, 0 for the fitting size
};

// False, with what is wrong in why, for an unknown option, a missing value
// or one out of range, an --em naming a font --font does not draw, or a
// missing --map, --out or --widths.
bool parseForgeRequest(int argc, char** argv, ForgeRequest& request, std::string& why);
