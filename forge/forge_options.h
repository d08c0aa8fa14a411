// Glyphforge's options: FONT.TTF, then --name value pairs.
#pragma once
#include <string>

struct ForgeRequest {
    const char* font = nullptr;
    const char* map = nullptr;
    const char* out = nullptr;
    const char* widths = nullptr;
    const char* base = nullptr;
    const char* baseTable = nullptr;
    bool drawn[3] = {true, true, true};  // BANK, PAGER, HEADING
    long em[3] = {0, 0, 0};              // pixels per em, 0 for the fitting scale
};

// False, with what is wrong in why, for an unknown option, a missing value
// or one out of range, or a missing --map, --out or --widths.
bool parseForgeRequest(int argc, char** argv, ForgeRequest& request, std::string& why);
