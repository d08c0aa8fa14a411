// The font checker on the tests' tiny handmade font, whole, cut short at every
// length, with every byte changed, and with hostile outlines: nothing reaches
// past the file (the sanitize preset runs these under ASan and UBSan), and a
// font that cannot be drawn safely is refused with a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font_file.h"
#include "glyph_draw.h"
#include "ttf_builder.h"

namespace {

// The font's bytes in a buffer of exactly their size, so that a read past
// the end is a read outside the allocation.
struct ExactBytes {
    std::vector<unsigned char> bytes;
    explicit ExactBytes(const std::string& text) : bytes(text.begin(), text.end()) {}
    ByteSpan span() const { return ByteSpan{bytes.data(), bytes.size()}; }
};

const CellDrawing kCell{32, 40, 0.04f, 33.0f, 1};

// What Glyphforge does with a font: check it, look up A, B and C, walk their
// outlines and draw them. Empty when all went through, else the reason.
std::string takeFont(const ByteSpan& bytes, std::vector<std::vector<unsigned char>>* drawn = nullptr) {
    FontFile font{};
    std::string why;
    if (!checkFontFile(bytes, font, why)) return why.empty() ? "no reason" : why;
    std::vector<GlyphCheck> checks;
    for (std::uint32_t c : {'A', 'B', 'C', 'D'}) {
        std::uint16_t glyph = 0;
        if (!glyphOfCodePoint(font, c, glyph, why)) return why;
        if (glyph == 0) continue;
        if (!checkGlyphOutline(font, glyph, checks, why)) return why;
        std::vector<unsigned char> coverage;
        bool cutOff = false;
        if (!drawGlyph(font, glyph, kCell, coverage, cutOff, why)) return why;
        if (drawn != nullptr) drawn->push_back(coverage);
    }
    return "";
}

struct InkBox {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

InkBox inkOf(const std::vector<unsigned char>& coverage) {
    InkBox box;
    for (int y = 0; y < kCell.height; ++y) {
        for (int x = 0; x < kCell.width; ++x) {
            if (coverage[y * kCell.width + x] < 128) continue;
            box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
            box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

}  // namespace

TEST(FontFile, TheTinyFontIsDrawnAtItsScaleOnItsBaseline) {
    for (bool longOffsets : {false, true}) {
        TtfFont font = tinyFont();
        font.longOffsets = longOffsets;
        const ExactBytes bytes(makeTtf(font));
        std::vector<std::vector<unsigned char>> drawn;
        ASSERT_EQ(takeFont(bytes.span(), &drawn), "");
        ASSERT_EQ(drawn.size(), 3u);
        // The square of A: 100 to 600 across, 0 to 700 up, 0.04 pixels a unit, baseline at 33.
        const InkBox a = inkOf(drawn[0]);
        EXPECT_EQ(a.left, 4);
        EXPECT_EQ(a.right, 24);
        EXPECT_EQ(a.bottom, 33);
        EXPECT_EQ(a.top, 33 - 28);
        // C is the square moved 50 right and 150 down: 2 and 6 pixels.
        const InkBox c = inkOf(drawn[2]);
        EXPECT_EQ(c.left, 6);
        EXPECT_EQ(c.right, 26);
        EXPECT_EQ(c.bottom, 39);
        EXPECT_EQ(c.top, 39 - 28);
    }
}

TEST(FontFile, EveryTruncationIsRefused) {
    const std::string whole = makeTtf(tinyFont());
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const ExactBytes bytes(whole.substr(0, length));
        EXPECT_NE(takeFont(bytes.span()), "") << "cut to " << length << " bytes";
    }
}

TEST(FontFile, ChangedBytesNeverLeadOutsideTheFile) {
    const std::string whole = makeTtf(tinyFont());
    for (std::size_t at = 0; at < whole.size(); ++at) {
        for (unsigned char value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            std::string changed = whole;
            changed[at] = static_cast<char>(value);
            const ExactBytes bytes(changed);
            takeFont(bytes.span());  // taken or refused: either, as long as nothing outside is read
        }
    }
}

TEST(FontFile, HostileFontsAreRefusedWithAReason) {
    struct Case {
        const char* what;
        void (*change)(TtfFont&);
        const char* reason;
    };
    const Case cases[] = {
        {"a composite made of itself", [](TtfFont& f) { f.glyphs[3].components[0].glyph = 3; }, "made of itself"},
        {"components nested too deep",
         [](TtfFont& f) {
             for (int i = 0; i < 10; ++i) f.glyphs.push_back(TtfGlyph{{}, {{static_cast<std::uint16_t>(f.glyphs.size() - 1), 1, 0, 0}}, 500});
             f.characters.push_back({'D', static_cast<std::uint16_t>(f.glyphs.size() - 1)});
         },
         "deeper than"},
        {"a component the font does not have", [](TtfFont& f) { f.glyphs[3].components[0].glyph = 99; }, "does not have"},
        {"a character of a glyph the font does not have", [](TtfFont& f) { f.characters.push_back({'D', 40}); },
         "does not have"},
        {"a last contour of one off-curve point", [](TtfFont& f) { f.glyphs[1].contours.push_back({{5, 5, false}}); },
         "one off-curve point"},
        {"a component moved past 16 bits",
         [](TtfFont& f) { f.glyphs[3].components[0] = TtfComponent{1, 32000, 0, 0x7FFF}; }, "too far out"},
        {"no units per em", [](TtfFont& f) { f.unitsPerEm = 0; }, "units per em"},
        {"the ascender below the descender", [](TtfFont& f) { f.ascender = -300; }, "ascender"},
    };
    for (const Case& c : cases) {
        TtfFont font = tinyFont();
        c.change(font);
        const ExactBytes bytes(makeTtf(font));
        EXPECT_NE(takeFont(bytes.span()).find(c.reason), std::string::npos) << c.what << ": " << takeFont(bytes.span());
    }
}

TEST(FontFile, OtherKindsOfFontFileAreNamed) {
    std::string cff = makeTtf(tinyFont());
    cff.replace(0, 4, "OTTO");
    std::string collection = makeTtf(tinyFont());
    collection.replace(0, 4, "ttcf");
    std::string noGlyf = makeTtf(tinyFont());
    noGlyf.replace(noGlyf.find("glyf"), 4, "CFF ");
    const std::pair<std::string, const char*> cases[] = {
        {cff, "CFF outlines"}, {collection, "font collection"}, {noGlyf, "CFF outlines"}, {"GIF89a......", "no TrueType font"}};
    for (const auto& c : cases) {
        const ExactBytes bytes(c.first);
        EXPECT_NE(takeFont(bytes.span()).find(c.second), std::string::npos) << takeFont(bytes.span());
    }
}
