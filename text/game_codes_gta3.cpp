// GTA III's own character codes: ASCII, and the Latin-1 letters its fonts draw.
#include "game_codes.h"

namespace {

struct Latin1Code {
    unsigned char latin1;
    int code;
};

// The game's codes for the Latin-1 characters it draws; every other byte
// from 128 on has code 0, no glyph.
constexpr Latin1Code kLatin1Codes[] = {
    {0xC0, 128}, {0xC1, 129}, {0xC2, 130}, {0xC4, 131}, {0xC6, 132}, {0xC7, 133}, {0xC8, 134}, {0xC9, 135},
    {0xCA, 136}, {0xCB, 137}, {0xCC, 138}, {0xCD, 139}, {0xCE, 140}, {0xCF, 141}, {0xD2, 142}, {0xD3, 143},
    {0xD4, 144}, {0xD6, 145}, {0xD9, 146}, {0xDA, 147}, {0xDB, 148}, {0xDC, 149}, {0xDF, 150}, {0xE0, 151},
    {0xE1, 152}, {0xE2, 153}, {0xE4, 154}, {0xE6, 155}, {0xE7, 156}, {0xE8, 157}, {0xE9, 158}, {0xEA, 159},
    {0xEB, 160}, {0xEC, 161}, {0xED, 162}, {0xEE, 163}, {0xEF, 164}, {0xF2, 165}, {0xF3, 166}, {0xF4, 167},
    {0xF6, 168}, {0xF9, 169}, {0xFA, 170}, {0xFB, 171}, {0xFC, 172}, {0xD1, 173}, {0xF1, 174}, {0xBF, 175},
    {0xA1, 176}, {0xB4, 177}, {0xBA, 95},
};

}  // namespace

int gameCodeOf(unsigned long codePoint) {
    if (codePoint < 128) return static_cast<int>(codePoint);
    for (const Latin1Code& entry : kLatin1Codes) {
        if (entry.latin1 == codePoint) return entry.code;
    }
    return 0;
}
