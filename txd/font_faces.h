// How the game draws each font from its texture: which texture, how its
// glyph cells are laid out, and how much of a cell it draws.
#pragma once
#include <string>

#include "txd_reader.h"

struct FontFace {
    const char* option;       // as --font names it
    const char* title;        // as the preview labels it
    const char* textureName;  // in the dictionary, compared without regard to case
    double rowsPerTexture;    // the cell is 1/16 of the texture's width and 1/rows of its height
    bool drawsWidthOnly;      // only the left width/32 of the cell is drawn (PAGER)
};

// Glyph cells in a row of every font's texture.
constexpr int kCellsPerRow = 16;

// By font id: BANK, PAGER, HEADING.
extern const FontFace kFontFaces[3];

// Whether a --font value ("bank", "pager", "heading" or "all") names font id.
bool fontOptionNames(const char* option, int id);
// The same for a name that may hold a NUL (from JSON): the whole string is
// the name, so "bank\0x" names none.
bool fontOptionNames(const std::string& option, int id);

// What is wrong when the dictionary lacks face's texture.
std::string missingTextureMessage(const FontFace& face);

// The pixels of glyph index's cell in texture, clipped to the texture; width
// 0 when the cell lies outside it.
struct CellRect {
    int x;
    int y;
    int width;
    int height;
};
CellRect cellOf(const FontFace& face, const Texture& texture, int index);

// A cell's width in pixels, of which one width unit is 1/32.
double cellWidthOf(const Texture& texture);
double cellHeightOf(const FontFace& face, const Texture& texture);
