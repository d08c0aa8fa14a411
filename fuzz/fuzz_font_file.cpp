// The font checker and the drawing on any bytes: a font the checker passes
// is drawn without reading outside the file, and what is drawn comes from
// the file's bytes alone. The input is taken twice, each time from a buffer
// that continues past the file's end with other bytes: the results agree.
#include <cstring>
#include <vector>

#include "font_file.h"
#include "font_scale.h"
#include "fuzz_support.h"
#include "glyph_draw.h"

namespace {

constexpr std::size_t kPadding = 4096;
constexpr int kMostGlyphsDrawn = 8;

struct Outcome {
    bool taken = false;
    std::string why;
    std::vector<std::vector<unsigned char>> cells;
};

Outcome take(const std::uint8_t* data, std::size_t size, unsigned char padding) {
    std::vector<unsigned char> buffer(size + kPadding, padding);
    if (size > 0) std::memcpy(buffer.data(), data, size);
    Outcome outcome;
    FontFile font{};
    if (!checkFontFile(ByteSpan{buffer.data(), size}, font, outcome.why)) return outcome;
    std::vector<GlyphCheck> checks;
    const FontMetrics metrics{font.ascender, font.descender, 0};
    const float scale = fittingScale(metrics, 32.0, 40.0);
    const CellDrawing cell{32, 40, scale, baselineOf(metrics, scale), 1};
    for (std::uint32_t c = 32; c < 128 && static_cast<int>(outcome.cells.size()) < kMostGlyphsDrawn; ++c) {
        std::uint16_t glyph = 0;
        if (!glyphOfCodePoint(font, c, glyph, outcome.why)) return outcome;
        if (glyph == 0) continue;
        if (!checkGlyphOutline(font, glyph, checks, outcome.why)) return outcome;
        std::vector<unsigned char> coverage;
        bool cutOff = false;
        if (!drawGlyph(font, glyph, cell, coverage, cutOff, outcome.why)) return outcome;
        outcome.cells.push_back(coverage);
    }
    outcome.taken = true;
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Outcome first = take(data, size, 0x00);
    const Outcome second = take(data, size, 0xFF);
    if (first.taken != second.taken) propertyFailed("the bytes past the end decided");
    if (!first.taken && first.why.empty()) propertyFailed("a refusal without a reason");
    if (first.why != second.why) propertyFailed("the bytes past the end changed the reason");
    if (first.cells != second.cells) propertyFailed("glyphs drawn from past the end of the file");
    return 0;
}
