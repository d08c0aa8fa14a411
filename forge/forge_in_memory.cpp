#include "forge_in_memory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "font_faces.h"
#include "font_scale.h"
#include "forged_texture.h"
#include "freetype_font.h"
#include "glyph_draw.h"
#include "txd_reader.h"
#include "txd_writer.h"


namespace {

// New dictionaries: the sizes of the translation dictionaries, by font id.
constexpr int kNewTextureSize[3] = {1024, 256, 512};
// ... and their order in the file: font1, pager, font2.
constexpr int kNewTextureOrder[3] = {2, 1, 0};
// 1024 pixels per em in 64ths. It caps sizes given by the caller; a computed fitting size has its
// own limit in fittingPpem64.
constexpr std::int32_t kLargestEm64 = 1024 * 64;

// Adds the closing words itself, so callers pass only the cause, and returns false so they can
// return the call directly.
bool failed(ForgeOutput& output, const std::string& name, const std::string& why) {
    output.error = name + ": " + why + "; nothing was written";
    return false;
}

std::string slotText(int slot, std::uint32_t codePoint) {
    // Slots start at character code 32: slot 33 with U+0041 reads "65 U+0041".
    char text[40];
    std::snprintf(text, sizeof text, "%d U+%04X", slot + 32, static_cast<unsigned>(codePoint));
    return text;
}

CellSize cellSizeOf(const FontFace& face, const ForgedTexture& texture) {
    // Adding 0.5 before the cast rounds to the nearest tenth of a row, so an inexactly stored
    // fraction does not lose one: 12.8 rows give 128.5, cut to 128.
    return CellSize{texture.width, texture.height, static_cast<std::int64_t>(face.rowsPerTexture * 10 + 0.5)};
}

// The largest bitmap a glyph is drawn into before its cell is cut out of it
// (only a given --em takes a glyph past its cell).
constexpr std::int64_t kLargestBitmap = 4096;

bool drawableAt(const GlyphBox& box, std::int32_t ppem64, long unitsPerEm) {
    // Pixels are units × ppem64 / (64 × upem); both sides are multiplied out to avoid a division.
    // With 1000 units per em, a box 2000 units wide at ppem64 64000 gives 128,000,000 against
    // 262,144,000, so its 2000 pixels pass.
    const std::int64_t largest = kLargestBitmap * 64 * unitsPerEm;
    return (box.right - box.left) * static_cast<std::int64_t>(ppem64) <= largest &&
           (box.top - box.bottom) * static_cast<std::int64_t>(ppem64) <= largest;
}

// What drawing a font did, slot by slot (the missing slots are the font's,
// the same for every font drawn).
struct FontReport {
    int drawn = 0;
    std::vector<int> lost, shifted, cutOff;
    std::vector<int> unhinted;  // their instructions ran past FreeType's limit
};

struct WorkClock {
    double glyphSeconds, forgeSeconds;  // the budgets
    const std::atomic<bool>* cancelled;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point glyphStart = start;
};

void startGlyph(WorkClock& clock) { clock.glyphStart = std::chrono::steady_clock::now(); }

// False, with why naming the glyph, when it or the drawing so far took too long.
bool withinTime(const WorkClock& clock, unsigned glyph, const char* doing, std::string& why) {
    const auto now = std::chrono::steady_clock::now();
    const double glyphSeconds = std::chrono::duration<double>(now - clock.glyphStart).count();
    const double allSeconds = std::chrono::duration<double>(now - clock.start).count();
    if (clock.cancelled != nullptr && clock.cancelled->load()) {
        why = "the drawing was cancelled";
        return false;
    }
    if (glyphSeconds < clock.glyphSeconds && allSeconds < clock.forgeSeconds) return true;
    char text[200];
    if (glyphSeconds >= clock.glyphSeconds) {
        std::snprintf(text, sizeof text, "glyph %u took more than %g s %s (%.1f s): the font asks too much work of it",
                      glyph, clock.glyphSeconds, doing, glyphSeconds);
    } else {
        std::snprintf(text, sizeof text, "took more than %g s in all, at glyph %u %s: the font asks too much work of it",
                      clock.forgeSeconds, glyph, doing);
    }
    why = text;
    return false;
}

// "65 U+0041, 66 U+0042": slots with their characters, as the report lists them.
std::string slotList(const std::vector<int>& slots, const CharMap& map) {
    std::string list;
    for (int slot : slots) list += (list.empty() ? "" : ", ") + slotText(slot, map.codePoint[slot]);
    return list;
}

// The glyphs by slot, and how far the measured characters reach: those of
// the game's own map and of the map's that the font has.
bool measureFont(const OpenFont& font, const CharMap& map, std::vector<unsigned>& glyphs, std::vector<GlyphBox>& boxes,
                 FontExtent& extent, WorkClock& clock, std::string& why) {
    FT_Face face = font.face;
    CharMap game{};
    kBuiltInCharMaps[0].fill(game);
    std::vector<unsigned> measured;
    glyphs.assign(kPropCount, 0);
    for (int slot = 0; slot < kPropCount; ++slot) {
        if (map.codePoint[slot] != 0) glyphs[slot] = FT_Get_Char_Index(face, map.codePoint[slot]);
        if (glyphs[slot] != 0) measured.push_back(glyphs[slot]);
        if (game.codePoint[slot] != 0) {
            const unsigned glyph = FT_Get_Char_Index(face, game.codePoint[slot]);
            if (glyph != 0) measured.push_back(glyph);
        }
    }
    std::sort(measured.begin(), measured.end());
    measured.erase(std::unique(measured.begin(), measured.end()), measured.end());
    extent = FontExtent{face->units_per_EM, face->ascender, face->descender, 0};
    std::vector<GlyphBox> measuredBoxes(measured.size());
    bool anyOutline = false;
    for (std::size_t i = 0; i < measured.size(); ++i) {
        GlyphBox& box = measuredBoxes[i];
        startGlyph(clock);
        if (!glyphBoxOf(font, measured[i], box, why) || !withinTime(clock, measured[i], "to measure", why)) return false;
        anyOutline = anyOutline || box.hasPoints;
        if (box.hasPoints) {
            extent.ascender = std::max(extent.ascender, box.top);
            extent.descender = std::min(extent.descender, box.bottom);
        }
        const long spanLeft = box.hasPoints ? std::min(0L, box.left) : 0L;
        const long spanRight = box.hasPoints ? std::max(box.advance, box.right) : box.advance;
        extent.widestSpan = std::max(extent.widestSpan, spanRight - spanLeft);
    }
    if (!anyOutline) {
        why = "has no outlines for its characters (a broken font, or one of bitmaps only)";
        return false;
    }
    // Every slot's glyph is among those measured.
    boxes.assign(kPropCount, GlyphBox{});
    for (int slot = 0; slot < kPropCount; ++slot) {
        if (glyphs[slot] == 0) continue;
        boxes[slot] = measuredBoxes[std::lower_bound(measured.begin(), measured.end(), glyphs[slot]) - measured.begin()];
    }
    return true;
}

// Draws every mapped slot the font has into the texture, and sets its width.
bool drawFont(FT_Face face, const CharMap& map, const std::vector<unsigned>& glyphs, const std::vector<GlyphBox>& boxes,
              const FontExtent& extent, std::int32_t ppem64, ForgedTexture& texture, FontProps& widths, bool keepWidths,
              FontReport& report, WorkClock& clock, std::string& why) {
    const FontFace& fontFace = *texture.face;
    Texture shape{};
    shape.width = static_cast<std::uint16_t>(texture.width);
    shape.height = static_cast<std::uint16_t>(texture.height);
    const CellSize cellSize = cellSizeOf(fontFace, texture);
    if (FT_Set_Char_Size(face, 0, ppem64, 72, 72) != 0) {
        why = "cannot be drawn at " + pixelsPerEmText(ppem64) + " pixels per em (FreeType refuses the size)";
        return false;
    }
    const int baseline = baselineOf(extent, ppem64);
    std::uint16_t widest = 0;
    std::vector<unsigned char> coverage;
    for (int slot = 0; slot < kPropCount; ++slot) {
        if (map.codePoint[slot] == 0 || glyphs[slot] == 0) continue;
        const CellRect cell = cellOf(fontFace, shape, slot);
        if (cell.width == 0 || cell.height == 0) continue;
        if (!drawableAt(boxes[slot], ppem64, extent.unitsPerEm)) {
            why = "glyph " + std::to_string(glyphs[slot]) + " is too large to draw at " + pixelsPerEmText(ppem64) +
                  " pixels per em";
            return false;
        }
        const CellDrawing drawing{cell.width, cell.height, baseline, fontFace.drawsWidthOnly, ppem64};
        DrawnGlyph drawn;
        startGlyph(clock);
        if (!drawGlyph(face, glyphs[slot], drawing, coverage, drawn, why)) return false;
        if (!withinTime(clock, glyphs[slot], (std::string("to draw for ") + fontFace.title).c_str(), why)) return false;
        paintCell(texture, cell, coverage);
        ++report.drawn;
        if (drawn.cutOff) report.cutOff.push_back(slot);
        if (drawn.shift > 0) report.shifted.push_back(slot);
        if (boxes[slot].hasPoints && !drawn.inked) report.lost.push_back(slot);
        if (drawn.unhinted) report.unhinted.push_back(slot);
        const std::uint16_t width = widthOfAdvance(boxes[slot].advance, drawn.shift, ppem64, extent.unitsPerEm, cellSize);
        widths.prop[slot] = width;
        widest = std::max(widest, width);
    }
    finishTexture(texture);
    if (!keepWidths) widths.unprop = widest;
    return true;
}

}  // namespace

// Example: 4048 is 63 whole pixels and 16/64; 16 × 15625 = 250000, whose trailing zeros are
// dropped to give "63.25".
std::string pixelsPerEmText(std::int32_t ppem64) {
    char text[40];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(ppem64 / 64));
    std::string result = text;
    int fraction = ppem64 % 64;
    if (fraction == 0) return result;
    // 64ths end in at most six decimals: 1/64 = 0.015625.
    result += '.';
    long digits = fraction * 15625L;  // millionths
    char decimals[8];
    // The padding to six digits keeps leading zeros: 1/64 is 15625 millionths and must read
    // "015625".
    std::snprintf(decimals, sizeof decimals, "%06ld", digits);
    std::string tail = decimals;
    while (!tail.empty() && tail.back() == '0') tail.pop_back();
    return result + tail;
}

bool forgeInMemory(const ForgeInput& input, ForgeOutput& output) {
    output = ForgeOutput{};
    std::string why;
    OpenFont font;
    if (!openFont(input.font, input.face, input.axes, font, why)) return failed(output, input.fontName, why);
    for (const FontAxisRange& axis : axesOf(font)) {
        output.axes.push_back(ForgeOutput::Axis{axis.tag, axis.minimum, axis.byDefault, axis.maximum});
    }
    std::vector<unsigned> glyphs;
    std::vector<GlyphBox> boxes;
    FontExtent extent{};
    WorkClock clock{input.glyphSeconds, input.forgeSeconds, input.cancelled};
    if (!measureFont(font, input.map, glyphs, boxes, extent, clock, why)) return failed(output, input.fontName, why);

    // The base's textures are listed; only those drawn over are decoded, the
    // others are copied as they are, whatever their format.
    const ByteSpan baseFile = input.base != nullptr ? *input.base : ByteSpan{nullptr, 0};
    const FileBytes baseReads = fileBytesOf(baseFile);
    TextureDictionary baseTextures;
    if (input.base != nullptr && !listTextureDictionary(baseReads, baseTextures, why)) {
        return failed(output, input.baseName, why);
    }
    if (input.baseTable != nullptr) output.table = *input.baseTable;

    std::vector<ForgedTexture> textures;
    textures.reserve(3);
    for (int id = 0; id < 3; ++id) {
        const FontFace& face = kFontFaces[id];
        if (input.base == nullptr) {
            textures.push_back(newForgedTexture(face, kNewTextureSize[id], kNewTextureSize[id]));
            continue;
        }
        Texture* base = findTexture(baseTextures, face.textureName);
        if (!input.drawn[id]) {
            textures.push_back(ForgedTexture{&face, 0, 0, false, {}, {}, nullptr, false, {}, {}});
            continue;
        }
        if (base == nullptr) {
            return failed(output, input.baseName,
                          std::string("has no texture \"") + face.textureName + "\" for " + face.title);
        }
        if (!decodeTextureOf(baseReads, *base, why)) return failed(output, input.baseName, why);
        textures.push_back(forgedTextureOver(face, *base, baseFile));
    }

    FontReport reports[3];
    for (int id = 0; id < 3; ++id) {
        if (!input.drawn[id]) continue;
        const std::int32_t em64 = std::min(input.em64[id], kLargestEm64);
        output.ppem64[id] = em64 > 0 ? em64 : fittingPpem64(extent, cellSizeOf(kFontFaces[id], textures[id]));
        if (!drawFont(font.face, input.map, glyphs, boxes, extent, output.ppem64[id], textures[id], output.table.font[id],
                      input.baseTable != nullptr, reports[id], clock, why)) {
            return failed(output, input.fontName, why);
        }
    }

    if (input.base == nullptr) {
        std::vector<const ForgedTexture*> inOrder;
        for (int id : kNewTextureOrder) inOrder.push_back(&textures[id]);
        output.dictionary = newDictionary(inOrder, kNewDictionaryStamp);
    } else {
        std::vector<const ForgedTexture*> redrawn;
        for (const ForgedTexture& texture : textures) {
            if (texture.redrawn) redrawn.push_back(&texture);
        }
        if (!dictionaryOverBase(baseFile, redrawn, output.dictionary, why)) return failed(output, input.baseName, why);
    }

    std::vector<int> missing;
    for (int slot = 0; slot < kPropCount; ++slot) {
        if (input.map.codePoint[slot] != 0 && glyphs[slot] == 0) missing.push_back(slot);
    }
    if (!missing.empty()) {
        output.report.push_back("missing from the font (code and character, left as they were): " + slotList(missing, input.map));
    }
    for (int id = 0; id < 3; ++id) {
        if (!input.drawn[id]) continue;
        const FontReport& r = reports[id];
        char line[200];
        std::snprintf(line, sizeof line, "%s: %d drawn, %d missing, %d lost, %d shifted, %d cut off, %s pixels per em",
                      kFontFaces[id].title, r.drawn, static_cast<int>(missing.size()), static_cast<int>(r.lost.size()),
                      static_cast<int>(r.shifted.size()), static_cast<int>(r.cutOff.size()),
                      pixelsPerEmText(output.ppem64[id]).c_str());
        output.report.push_back(line);
        if (textures[id].paletteTooSmall) {
            output.report.push_back(std::string(kFontFaces[id].title) + ": " + textures[id].base->name +
                                    ": its palette cannot hold the levels drawn: written as 8888 (4 bytes a pixel)");
        }
        output.missingSlots[id] = missing;
        output.lostSlots[id] = r.lost;
        output.shiftedSlots[id] = r.shifted;
        output.cutOffSlots[id] = r.cutOff;
        if (!r.lost.empty()) {
            output.report.push_back(std::string("warning: ") + kFontFaces[id].title +
                                    ": too thin to leave any ink at this size (left empty): " + slotList(r.lost, input.map));
        }
        if (!r.unhinted.empty()) {
            output.report.push_back(std::string("warning: ") + kFontFaces[id].title +
                                    ": hinting runs too long (more instructions than FreeType runs), drawn unhinted: " +
                                    slotList(r.unhinted, input.map));
        }
    }
    return true;
}

bool listForgeFaces(const ByteSpan& bytes, std::vector<ForgeFaceName>& faces, std::string& why) {
    faces.clear();
    long count = 0;
    if (!countFaces(bytes, count, why)) return false;
    // FreeType numbers faces in 16 bits: a file claiming more is crafted.
    constexpr long kMostFaces = 65536;
    if (count > kMostFaces) {
        why = "is a broken font file (it claims " + std::to_string(count) + " faces; a font file holds at most 65536)";
        return false;
    }
    // One library for all the faces: starting FreeType is most of a face's cost.
    OpenFont font;
    for (long index = 0; index < count; ++index) {
        if (font.face != nullptr) FT_Done_Face(font.face);
        font.face = nullptr;
        if (!openFaceAt(bytes, index, font, why)) {
            why = "is a broken font file (FreeType cannot open its face " + std::to_string(index) + ")";
            return false;
        }
        std::string style = font.face->style_name != nullptr ? font.face->style_name : "";
        if (!FT_IS_SCALABLE(font.face)) style += " (bitmap-only: cannot be drawn)";
        faces.push_back(ForgeFaceName{static_cast<unsigned>(index),
                                      font.face->family_name != nullptr ? font.face->family_name : "", style});
    }
    return true;
}
