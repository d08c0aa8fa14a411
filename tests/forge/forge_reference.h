// What the forge tests share: running Glyphforge and Glyphlens (the programs
// GLYPHFORGE_PROGRAM and GLYPHLENS_PROGRAM name, else the native ones), and
// a font as FreeType reads it, for the values the rule gives and the cells
// FreeType itself draws.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "char_map.h"
#include "editor_run.h"
#include "freetype_font.h"
#include "prop_table.h"
#include "txd_reader.h"

namespace forgetest {

testsupport::ProgramRun runForge(const testsupport::ScratchDir& folder, const std::string& arguments);
testsupport::ProgramRun runLens(const testsupport::ScratchDir& folder, const std::string& arguments);

PropTable readTable(const std::string& path);

struct ReferenceFont {
    std::string bytes;
    OpenFont font;
    explicit ReferenceFont(const std::string& path, unsigned face = 0, const std::vector<ForgeAxis>& axes = {});
    unsigned glyph(std::uint32_t c) const;
    bool has(std::uint32_t c) const { return glyph(c) != 0; }
    GlyphBox box(std::uint32_t c) const;
    long advance(std::uint32_t c) const { return box(c).advance; }
};

struct FontCase {
    int id;           // BANK 0, PAGER 1, HEADING 2
    const char* name;
    int size;         // of the new texture
    int cellHeight;
    const char* title;
};
extern const FontCase kFonts[3];

// The rule's ascender: the larger of the font's and the highest point of the
// characters of the game's map and of map that the font has.
long expectedAscender(const ReferenceFont& font, const CharMap& map);
// The rule's size in 64ths for cells of that size.
long expectedPpem64(const ReferenceFont& font, const CharMap& map, int cellWidth, int cellHeight);
// " 63.25 pixels per em", as the report line ends.
std::string ppemText(long ppem64);
long roundHalfUp(long numerator, long denominator);

// Where FreeType puts a glyph's bitmap at a size (unhinted, or hinted 1-bit
// for PAGER), from the pen: its left and top, and its coverage.
struct Placed {
    int left, top, width, rows;
    std::vector<unsigned char> coverage;  // 0 to 255, rows from the top
};
Placed placedAt(const ReferenceFont& font, std::uint32_t c, long ppem64, bool pager = false);

// Every mapped cell of the decoded texture against FreeType's own drawing of
// the glyph at ppem64, on the rule's baseline, moved right by its overhang:
// alpha within tolerance (exactly where FreeType's coverage is full, when
// fullExact), colour the ink's. Returns the shifted glyphs.
int expectCellsAsFreeTypeDraws(const ReferenceFont& font, const CharMap& map, const Texture& texture, const FontCase& f,
                               long ppem64, int tolerance, bool fullExact = false);

}  // namespace forgetest
