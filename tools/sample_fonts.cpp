/*
 * Draws three font sheets from a small bitmap font and packs them into one texture dictionary.
 * Each sheet is a grid of 16 columns whose coverage holds one byte per texel, row by row, either 0
 * or 1. The 8888 texture turns that byte into alpha, while the palette textures store it as the
 * index itself, so a third coverage value would need a third palette entry.
 */
#include "sample_fonts.h"

#include <vector>

#include "prop_table.h"
#include "sample_glyphs.h"
#include "txd_builder.h"

namespace {

// The plain letter a legend position's accented letter is drawn as, in the bitmap font.
char baseLetterOf(int index) {
    // Positions below 96 are ASCII moved down by 32: position 33 gives 'A' (65).
    if (index < 96) return static_cast<char>(index + 32);
    const unsigned char legend = CharLegend[index];
    if (legend < 0x80) return static_cast<char>(legend);
    const char* upper = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPB";  // 0xC0 to 0xDF
    if (legend < 0xE0) return upper[legend - 0xC0];
    // Small letters reuse the capitals' row: 0xE9 picks upper[9], 'E', and adding 32 makes 'e'.
    // 0xF7 picks 'x', which ends up outside the printable range, so drawGlyphs leaves its cell
    // empty.
    return static_cast<char>(upper[legend - 0xE0] + 32);
}

struct Sheet {
    int width;
    int height;
    double rows;  // glyph rows over the texture's height
    std::vector<unsigned char> coverage;  // 1 where a glyph is drawn
};

void drawGlyphs(Sheet& sheet, int glyphCount) {
    const double cellWidth = sheet.width / 16.0;
    const double cellHeight = sheet.height / sheet.rows;
    // Ten rows (an accent, a gap, eight of the glyph) and a margin fit the cell.
    const int scale = static_cast<int>(cellHeight / 11) > 0 ? static_cast<int>(cellHeight / 11) : 1;
    sheet.coverage.assign(static_cast<std::size_t>(sheet.width) * sheet.height, 0);
    for (int index = 1; index < glyphCount; ++index) {
        const char letter = baseLetterOf(index);
        if (letter < 32 || letter > 126) continue;
        const unsigned char* columns = kSampleGlyphs[letter - 32];
        // The integer division keeps only the grid row. In a 512 by 512 sheet of 12.8 rows a cell
        // is 32 by 40 texels and scale is 3, so position 33 starts at x 32 + 1 and y 80 + 1.
        const int left = static_cast<int>(index % 16 * cellWidth) + scale / 2;
        const int top = static_cast<int>(index / 16 * cellHeight) + scale / 2;
        const bool accented = index >= 96 && index <= 140;
        for (int column = 0; column < 5; ++column) {
            // Row -2 is the accent bar and row -1 stays blank; the + 2 below brings both inside
            // the cell.
            for (int row = -2; row < 8; ++row) {
                const bool on = row < 0 ? accented && row == -2 && column >= 1 && column <= 3
                                        : ((columns[column] >> row) & 1) != 0;
                if (!on) continue;
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        const int x = left + column * scale + dx;
                        const int y = top + (row + 2) * scale + dy;
                        if (x < sheet.width && y >= 0 && y < sheet.height) sheet.coverage[y * sheet.width + x] = 1;
                    }
                }
            }
        }
    }
}

Sheet sheet(int width, int height, double rows, int glyphCount) {
    Sheet result{width, height, rows, {}};
    drawGlyphs(result, glyphCount);
    return result;
}

}  // namespace

std::string makeSampleFontsTxd() {
    // BANK: warm white glyphs, 8888.
    const Sheet bank = sheet(512, 512, 12.8, 192);
    std::vector<unsigned char> rgba;
    for (unsigned char on : bank.coverage) {
        // Uncovered texels get the same colour and differ in alpha alone.
        const unsigned char pixel[4] = {255, 236, 200, static_cast<unsigned char>(on ? 255 : 0)};
        rgba.insert(rgba.end(), pixel, pixel + 4);
    }
    // PAGER: green glyphs, PAL4; HEADING: golden glyphs, PAL8.
    const Sheet pager = sheet(256, 256, 16, 192);
    const Sheet heading = sheet(512, 512, 12.8, 192);
    // Two R G B A entries: index 0 is transparent, index 1 the opaque glyph colour.
    const std::vector<unsigned char> green = {0, 0, 0, 0, 96, 255, 120, 255};
    const std::vector<unsigned char> gold = {0, 0, 0, 0, 255, 196, 64, 255};
    return makeTxd({
        texture8888("font2", bank.width, bank.height, rgba),
        texturePal4("pager", pager.width, pager.height, green, pager.coverage),
        texturePal8("font1", heading.width, heading.height, gold, heading.coverage),
    });
}
