// Glyphforge's whole drawing on bytes in memory: a font (and, when given, a
// base dictionary and widths) in; the dictionary's bytes, the widths, the
// report and the sizes out. Glyphforge reads and writes the files around it,
// Glyphstudio calls it directly: the same options give the same bytes.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "char_map.h"
#include "file_bytes.h"
#include "font_file_limits.h"
#include "prop_table.h"

struct ForgeInput {
    ByteSpan font{nullptr, 0};            // the font file's bytes (.ttf, .otf, .ttc, ...)
    std::string fontName;                 // how the messages name the font, e.g. the path given
    unsigned face = 0;                    // the face of a collection; 0 for a single font
    std::vector<ForgeAxis> axes;          // a variable font's instance; none for its default
    CharMap map{};                        // the characters by slot (charMapByName gives one)
    bool drawn[3] = {true, true, true};   // by font id: BANK, PAGER, HEADING
    std::int32_t em64[3] = {0, 0, 0};     // pixels per em in 64ths, by font id; 0 for the fitting size
    const ByteSpan* base = nullptr;       // a base dictionary's bytes, or none for a new dictionary
    std::string baseName;                 // how the messages name the base
    const PropTable* baseTable = nullptr; // widths kept where nothing is drawn, or none (zeros)
    // The time the drawing may take: a glyph measured or drawn in longer, or
    // the whole drawing past forgeSeconds, ends it with an error naming the
    // glyph. Real fonts take a fraction of a millisecond a glyph.
    double glyphSeconds = 1.0;
    double forgeSeconds = 10.0;
    // When given and set (by another thread), the drawing ends at the next
    // glyph with "the drawing was cancelled".
    const std::atomic<bool>* cancelled = nullptr;
};

struct ForgeOutput {
    std::vector<unsigned char> dictionary;  // the texture dictionary's bytes
    PropTable table{};                      // the widths
    // What Glyphforge prints before "wrote ...", one line each, no newline:
    // the missing characters, each drawn font's line, the lost glyphs' warnings.
    std::vector<std::string> report;
    std::int32_t ppem64[3] = {0, 0, 0};     // the size each font was drawn at, in 64ths; 0 when not drawn
    // The glyphs each drawn font's line counts, by font id, as slots (code - 32).
    std::vector<int> missingSlots[3], lostSlots[3], shiftedSlots[3], cutOffSlots[3];
    // The face's axes when it is a variable font, each with its range in 16.16.
    struct Axis {
        std::string tag;
        std::int32_t minimum, byDefault, maximum;
    };
    std::vector<Axis> axes;
    // On failure: Glyphforge's error line after "[Error] ", such as
    // "font.ttf: has no outlines: a bitmap-only font; nothing was written".
    std::string error;
};

// Draws the fonts; false, with output.error, for a font, face, axis or base
// that cannot be drawn from (output's other fields are then unspecified).
bool forgeInMemory(const ForgeInput& input, ForgeOutput& output);

// One face of a font file or collection, as `Glyphforge faces` lists it.
struct ForgeFaceName {
    unsigned index;
    std::string family;
    std::string style;
};

// The faces of a font file; false, with why (Glyphforge's words), for bytes
// FreeType cannot open as a font.
bool listForgeFaces(const ByteSpan& font, std::vector<ForgeFaceName>& faces, std::string& why);

// A size in 64ths as Glyphforge prints it: "63.25", "20".
std::string pixelsPerEmText(std::int32_t ppem64);
