// A laid-out text drawn on the game's screen: the design space stretched to
// W × H, each glyph sampled bilinearly from its cell with the game's texture
// coordinates, texture × colour, blended by alpha (alpha ≤ 2 dropped), the
// drop shadow before each glyph, the box and panel beneath, over a ground.
#pragma once
#include <string>
#include <vector>

#include "font_faces.h"
#include "preview.h"
#include "text_layout.h"
#include "txd_reader.h"

// Fragments of this alpha or less are not drawn.
constexpr int kDroppedAlpha = 2;

// The default ground: a dark grey-blue of the game's streets at night.
constexpr TextColour kStreetGround = {38, 44, 60, 255};

// Largest screen side drawn.
constexpr int kLargestScreenSide = 8192;

// One screen pixel in design units at width × height.
PixelSize pixelSizeOf(int width, int height);

// Fills canvas (width × height) with colour.
void fillGround(Canvas& canvas, int width, int height, TextColour colour);

// Fills canvas (width × height) with picture stretched over it (bilinear).
void fillGroundPicture(Canvas& canvas, int width, int height, const Canvas& picture);

// Draws layout (laid out with pixelSizeOf(canvas)) in style's font from
// texture onto canvas: panel, box, then each glyph's shadow and the glyph.
// A glyph whose pen x on the screen is ≤ 0 or past its width, or whose y is
// ≤ 0 or past the screen's width (the game's slip), is not drawn;
// with a panel, glyphs show only inside it.
void drawTextLayout(const TextLayout& layout, const TextStyle& style, const PropTable& table, const Texture& texture,
                    Canvas& canvas);

// "WxH" into width and height (each 1 to kLargestScreenSide); false otherwise.
bool parseScreenSize(const char* text, int& width, int& height);

// "#RRGGBB" or "R,G,B" into colour (opaque: the screen has no alpha to show
// through); false otherwise, also for "R,G,B,A".
bool parseGroundColour(const char* text, TextColour& colour);
