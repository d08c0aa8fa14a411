// A text drawn on the game's screen in one of its styles: the ground, then
// the text laid out for that screen and drawn. Used by Glyphlens's preview
// --style and by Glyphstudio.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "preview.h"
#include "screen_drawing.h"
#include "text_style.h"
#include "txd_reader.h"

// Largest screen drawn, in pixels: an 8K screen.
constexpr long long kLargestScreenArea = 7680LL * 4320;

struct StyledPreviewRequest {
    const TextureDictionary* textures;  // the style's font texture decoded
    const PropTable* table;
    TextStyle style;
    std::vector<std::uint16_t> codes;   // the game's codes
    int width, height;                  // the screen
    TextColour ground;                  // used when picture is nullptr
    const Canvas* picture;              // stretched over the screen, or nullptr
    bool gameText;                      // a text the game prints (not a sample of the font's letters)
};

// False, with what is wrong in why, when the font's texture is missing or the
// screen is larger than kLargestScreenArea. A game text that would hang the
// game is drawn up to where the game stops, the line it hangs on (and its
// box) left out, and hangs says so.
bool renderStyledPreview(const StyledPreviewRequest& request, Canvas& canvas, std::string& why, bool* hangs = nullptr);
