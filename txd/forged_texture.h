// A font texture as Glyphforge draws it: a fresh PAL8 texture of the shape the
// translation dictionaries have, or a base dictionary's texture, kept in its
// PAL8 | 8888 format or turned to 8888.
#pragma once
#include <cstdint>
#include <vector>

#include "file_bytes.h"
#include "font_faces.h"
#include "txd_reader.h"

struct Ink {
    unsigned char r, g, b;
};

struct ForgedTexture {
    const FontFace* face;
    int width;
    int height;
    bool palettised;                     // PAL8 with 8888 entries, else 8888
    std::vector<unsigned char> palette;  // 256 entries of R G B A when palettised
    std::vector<unsigned char> pixels;   // an index a pixel when palettised, else R G B A
    const Texture* base;                 // the base's texture it replaces, or nullptr for a new one
    bool redrawn;                        // a cell of it was drawn
    // Over a base palette: the alpha of each pixel of a redrawn cell, and which
    // pixels those are, until finishTexture gives them entries.
    std::vector<unsigned char> drawnAlpha;
    std::vector<bool> drawnPixel;
    // The base's palette could not hold the alphas drawn: the texture was turned to 8888.
    bool paletteTooSmall = false;
};

// The ink a face's glyphs are drawn in: white for BANK and HEADING, black for PAGER.
Ink inkOf(const FontFace& face);

// A new texture of width × height, every cell empty.
ForgedTexture newForgedTexture(const FontFace& face, int width, int height);

// The base's texture, its pixels as stored (PAL8 | 8888) or as decoded.
ForgedTexture forgedTextureOver(const FontFace& face, const Texture& base, const ByteSpan& baseFile);

// Replaces the cell's pixels with the glyph's coverage (width × height of
// the cell, rows from the top): ink with that alpha, or for PAGER alpha on
// where the coverage is at least half.
void paintCell(ForgedTexture& texture, const CellRect& cell, const std::vector<unsigned char>& coverage);

// Over a base palette, once every cell is painted: each drawn alpha takes an
// entry of the ink at that alpha (the base's own, else one that no pixel
// outside the redrawn cells uses, set to it). With too few such entries for
// a level each, levels other than 0 and 255 share entries at most 2 off in
// alpha; a palette that cannot hold even those turns the texture to 8888
// (paletteTooSmall).
void finishTexture(ForgedTexture& texture);

// The texture's pixels as R G B A, for the tests and the checks.
std::vector<unsigned char> rgbaOf(const ForgedTexture& texture);
