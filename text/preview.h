// The preview: text drawn as the game draws it, glyph cells from the font's
// texture placed at the pen, the pen moved by each glyph's width.
#pragma once
#include <string>
#include <vector>

#include "canvas.h"
#include "char_map.h"
#include "prop_table.h"
#include "txd_reader.h"

struct PreviewRequest {
    const TextureDictionary* textures;
    std::vector<int> fonts;    // font ids, drawn under each other in this order
    std::string text;          // UTF-8; newlines break lines
    const CharMap* map;        // the text's characters to slots, or nullptr for the game's codes
    const PropTable* table;
    const PropTable* compare;  // drawn under each line of table, or nullptr
};

// The limits of a preview picture: 256 MB of pixels at most. A preview
// higher than the limit is refused before anything is drawn; one wider than
// kLargestPreviewWidth, or than the area allows at its height, is cut there.
constexpr int kLargestPreviewWidth = 16384;
constexpr int kLargestPreviewHeight = 16384;
constexpr long long kLargestPreviewArea = 64ll << 20;
// The pixels all glyphs together may blend: about a second's work.
constexpr long long kLargestPreviewDrawing = 128ll << 20;

// False, with what is wrong in why, when a font's texture is missing, the
// text has more lines than the height limit allows, or more glyphs than
// kLargestPreviewDrawing allows to draw. skipped counts the
// text's characters that have no glyph in the game.
bool renderPreview(const PreviewRequest& request, Canvas& canvas, int& skipped, std::string& why);

// What a cut preview says: how wide it would have been, and where it is cut.
std::string previewCutMessage(const Canvas& canvas);
