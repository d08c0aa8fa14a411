// Widths derived from the glyphs: how far right each glyph's opaque pixels
// reach in its cell, in width units of 1/32 cell.
#pragma once
#include "font_faces.h"
#include "prop_table.h"

// Sets each proportional width of font (but index 0, the space) whose cell
// holds a pixel of alpha 128 or more to ceil((r + 1) × 32 / cell width) +
// gap, clamped to 0 … 32767, where r is the rightmost such pixel column from
// the cell's left edge. Other widths, and the unproportional one, stay.
// Returns how many widths changed.
int suggestWidths(const FontFace& face, const Texture& texture, int gap, FontProps& font);
