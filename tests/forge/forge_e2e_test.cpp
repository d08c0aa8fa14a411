// Glyphforge as a translator runs it, on DejaVu Sans (Debian's
// fonts-dejavu-core) and on the tests' own fonts: the dictionary's fields,
// every drawn cell against the glyph's outline box at the scale the rule
// gives, the widths, a run over a base that keeps everything it does not
// draw, missing characters, map file errors and broken fonts.
// GLYPHFORGE_PROGRAM and GLYPHLENS_PROGRAM name other programs to run (the
// Windows ones under Wine).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "char_map.h"
#include "editor_run.h"
#include "png_image.h"
#include "prop_text_reader.h"
#include "table_samples.h"
#include "ttf_builder.h"
#include "txd_builder.h"
#include "txd_reader.h"

#include "forge_reference.h"

using namespace testsupport;
using namespace forgetest;
namespace fs = std::filesystem;

namespace {

// Tests copy this font into a fresh folder, read its bytes directly or load it as the reference
// face. It has to be installed at this path: copy_file throws when the source is absent, which
// fails the test at that point instead of skipping it.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Assembles four bytes with the lowest first, so 16 00 00 00 gives 0x16. Each char goes through
// unsigned char because a signed char of 0x80 or more would smear its sign over the higher bits.
// The last byte is widened to 32 unsigned bits before its shift, since shifting it by 24 as an int
// could overflow. The caller keeps at + 3 inside the string.
std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
           static_cast<unsigned char>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
// The two-byte form: 00 02 gives 512. Both bytes are promoted to int, where a shift by 8 cannot
// overflow.
unsigned le16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

// A texture of a new dictionary, read field by field at the offsets the
// format gives: PAL8 with its palette and indices.
struct RawTexture {
    // Both names are cut at their first zero byte when they are read, so they compare as ordinary
    // strings.
    std::string name, mask;
    int width = 0, height = 0;
    std::string palette;  // 1024 bytes, R G B A
    // One byte per pixel, row after row from the top, each byte choosing one of the palette's 256
    // entries.
    std::string indices;
    // Goes from pixel to index byte to palette entry. In a texture 512 wide, pixel (3, 2) is index
    // byte 2 × 512 + 3 = 1027; if that byte is 200, the alpha is palette byte 4 × 200 + 3 = 803.
    // Without the unsigned char cast, an index of 128 or more could turn negative and read before
    // the palette. Neither coordinate is checked against the size.
    unsigned char alphaAt(int x, int y) const { return static_cast<unsigned char>(palette[4 * static_cast<unsigned char>(indices[y * width + x]) + 3]); }
    // Gives the four bytes in the palette's order, R G B A, the same order a decoded PNG has, so
    // tests can compare the two vectors directly.
    std::vector<unsigned char> colourAt(int x, int y) const {
        const std::size_t entry = 4 * static_cast<unsigned char>(indices[y * width + x]);
        return {static_cast<unsigned char>(palette[entry]), static_cast<unsigned char>(palette[entry + 1]),
                static_cast<unsigned char>(palette[entry + 2]), static_cast<unsigned char>(palette[entry + 3])};
    }
};

// Checks the shape of the translation dictionaries while reading them.
std::vector<RawTexture> readNewDictionary(const std::string& b, std::uint32_t stamp) {
    std::vector<RawTexture> textures;
    EXPECT_EQ(le32(b, 0), 0x16u);
    // The size leaves out the dictionary's own 12-byte header.
    EXPECT_EQ(le32(b, 4), b.size() - 12);
    EXPECT_EQ(le32(b, 8), stamp);
    EXPECT_EQ(le32(b, 12), 0x01u);
    EXPECT_EQ(le32(b, 16), 4u);
    EXPECT_EQ(le32(b, 20), stamp);
    EXPECT_EQ(le16(b, 24), 3u);  // textures
    EXPECT_EQ(le16(b, 26), 0u);  // device id
    // The first texture follows the dictionary's header (12), its struct's header (12) and the
    // struct's 4-byte body.
    std::size_t at = 28;
    // The second condition stops the walk when a wrong size has carried it to where no whole
    // header is left.
    for (int i = 0; i < 3 && at + 12 <= b.size(); ++i) {
        EXPECT_EQ(le32(b, at), 0x15u);
        // The end as the texture's header declares it. It is compared further down with the end
        // reached by adding up the fields, and is where the next texture is looked for.
        const std::size_t nativeEnd = at + 12 + le32(b, at + 4);
        EXPECT_EQ(le32(b, at + 8), stamp);
        // Two headers of 12 bytes come first: the texture's own and its struct's.
        const std::size_t s = at + 24;  // the struct's body
        EXPECT_EQ(le32(b, at + 12), 0x01u);
        EXPECT_EQ(le32(b, at + 20), stamp);
        RawTexture t;
        EXPECT_EQ(le32(b, s), 8u);            // platform
        EXPECT_EQ(le32(b, s + 4), 0x1102u);   // filter and addressing
        // The field is 32 bytes wide whatever the name's length; c_str() drops the padding by
        // stopping at the first zero.
        t.name = b.substr(s + 8, 32).c_str();
        t.mask = b.substr(s + 40, 32).c_str();
        EXPECT_EQ(t.mask, t.name + "_mask");
        // Cutting at the first zero would hide leftovers behind the name, so the rest of the field
        // is checked here: for font1, 27 zero bytes.
        EXPECT_EQ(b.substr(s + 8 + t.name.size(), 32 - t.name.size()), std::string(32 - t.name.size(), '\0'));
        EXPECT_EQ(le32(b, s + 72), 0x2500u);  // PAL8 | 8888
        EXPECT_EQ(le32(b, s + 76), 1u);       // has alpha
        t.width = static_cast<int>(le16(b, s + 80));
        t.height = static_cast<int>(le16(b, s + 82));
        EXPECT_EQ(b[s + 84], 8);  // depth
        EXPECT_EQ(b[s + 85], 1);  // levels
        EXPECT_EQ(b[s + 86], 4);  // raster type
        EXPECT_EQ(b[s + 87], 0);  // compression
        t.palette = b.substr(s + 88, 1024);
        // The length of the index data stands between the palette and the indices, and with a
        // single level it must be exactly width × height.
        const std::size_t size = le32(b, s + 88 + 1024);
        EXPECT_EQ(size, static_cast<std::size_t>(t.width) * t.height);
        t.indices = b.substr(s + 88 + 1024 + 4, size);
        const std::size_t structEnd = s + 88 + 1024 + 4 + size;
        // For a texture of 512 × 512 the struct's body is 88 + 1024 + 4 + 262144 = 263260 bytes,
        // and its header must say the same.
        EXPECT_EQ(le32(b, at + 16), structEnd - s);
        EXPECT_EQ(le32(b, structEnd), 0x03u);  // the texture's empty extension
        EXPECT_EQ(le32(b, structEnd + 4), 0u);
        EXPECT_EQ(le32(b, structEnd + 8), stamp);
        // The empty extension is only a 12-byte header, so the texture ends right behind it.
        EXPECT_EQ(structEnd + 12, nativeEnd);
        textures.push_back(t);
        at = nativeEnd;
    }
    EXPECT_EQ(le32(b, at), 0x03u);  // the dictionary's empty extension
    EXPECT_EQ(le32(b, at + 4), 0u);
    EXPECT_EQ(le32(b, at + 8), stamp);
    // Nothing may follow the dictionary's extension.
    EXPECT_EQ(at + 12, b.size());
    return textures;
}

// Compares with case and returns null when no name matches, so callers check before they
// dereference. The pointer leads into the caller's vector and lasts only as long as that vector is
// left unchanged.
const RawTexture* textureNamed(const std::vector<RawTexture>& textures, const std::string& name) {
    for (const RawTexture& t : textures) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

// A fresh folder with DejaVu Sans as font.ttf and a Russian dictionary made from it.
struct RussianRun {
    ScratchDir folder;
    ProgramRun run;
    // The constructor keeps the run's result without judging it, so each test using this asserts
    // exitStatus first; otherwise a failed run would show up as confusing errors while reading the
    // outputs.
    RussianRun() {
        fs::copy_file(kDejaVu, folder.file("font.ttf"));
        run = runForge(folder, "font.ttf --map russian --out fonts.txd --widths fonts.txt");
    }
};

}  // namespace

TEST(Forge, ANewDictionaryHasTheShapeOfTheTranslationDictionaries) {
    RussianRun russian;
    ASSERT_EQ(russian.run.exitStatus, 0) << russian.run.errors;
    EXPECT_EQ(russian.run.errors, "");
    // A build without a base gets this stamp, and the reader demands it in each chunk header it
    // meets.
    const std::vector<RawTexture> textures = readNewDictionary(readFile(russian.folder.file("fonts.txd")), 0x0C02FFFF);
    ASSERT_EQ(textures.size(), 3u);
    // The order counts here, since textures are compared by position: HEADING's font1, then the
    // pager, then BANK's font2.
    const std::pair<const char*, int> shapes[] = {{"font1", 512}, {"pager", 256}, {"font2", 1024}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(textures[i].name, shapes[i].first);
        EXPECT_EQ(textures[i].width, shapes[i].second);
        EXPECT_EQ(textures[i].height, shapes[i].second);
    }
    // BANK and HEADING: white at every alpha. PAGER: black, alpha on or off.
    for (const RawTexture& t : textures) {
        for (int y = 0; y < t.height; ++y) {
            for (int x = 0; x < t.width; ++x) {
                const std::vector<unsigned char> c = t.colourAt(x, y);
                // A fully transparent pixel shows no colour, so its palette entry may hold
                // anything.
                if (c[3] == 0) continue;
                const unsigned ink = t.name == "pager" ? 0 : 255;
                // The expected value borrows the pixel's own alpha, so this compares only the
                // three colour bytes. For PAGER the check below then demands full alpha, as a
                // pixel there is either on or off.
                ASSERT_EQ(c, (std::vector<unsigned char>{static_cast<unsigned char>(ink), static_cast<unsigned char>(ink),
                                                         static_cast<unsigned char>(ink), c[3]}))
                    << t.name << " at " << x << "," << y;
                if (t.name == "pager") {
                    ASSERT_EQ(c[3], 255) << x << "," << y;
                }
            }
        }
    }
}

TEST(Forge, GlyphlensReadsEveryPixelAsWritten) {
    RussianRun russian;
    ASSERT_EQ(russian.run.exitStatus, 0) << russian.run.errors;
    // The pictures go into this folder, so it is made before Glyphlens is run.
    fs::create_directory(russian.folder.file("pngs"));
    const ProgramRun lens = runLens(russian.folder, "textures fonts.txd pngs");
    ASSERT_EQ(lens.exitStatus, 0) << lens.errors;
    const std::vector<RawTexture> textures = readNewDictionary(readFile(russian.folder.file("fonts.txd")), 0x0C02FFFF);
    for (const RawTexture& t : textures) {
        // Two independent routes meet here: the PNG holds what Glyphlens decoded, while the raw
        // texture was taken from the same file at fixed offsets. A mistake in palette, index order
        // or alpha on either side shows as a differing pixel.
        const Image image = readPng(russian.folder.file("pngs/" + t.name + ".png"));
        ASSERT_EQ(image.width, t.width) << t.name;
        ASSERT_EQ(image.height, t.height) << t.name;
        for (int y = 0; y < t.height; ++y) {
            for (int x = 0; x < t.width; ++x) {
                // Four bytes per pixel: in a picture 256 wide, pixel (1, 2) starts at (2 × 256 +
                // 1) × 4 = 2052.
                const std::size_t i = (static_cast<std::size_t>(y) * t.width + x) * 4;
                ASSERT_EQ(std::vector<unsigned char>(image.rgba.begin() + i, image.rgba.begin() + i + 4), t.colourAt(x, y))
                    << t.name << " at " << x << "," << y;
            }
        }
    }
}


TEST(Forge, EachGlyphLiesInItsCellOnTheBaselineAtTheSizeTheRuleGives) {
    RussianRun russian;
    ASSERT_EQ(russian.run.exitStatus, 0) << russian.run.errors;
    const ReferenceFont font(kDejaVu);
    // The map gives a code point for each of the 192 slots, and slot n stands for character code n
    // + 32. It must be the same map the run was given, or the expected glyphs would sit in other
    // cells.
    CharMap map{};
    std::string why;
    ASSERT_TRUE(charMapByName("russian", map, why));
    const std::vector<RawTexture> textures = readNewDictionary(readFile(russian.folder.file("fonts.txd")), 0x0C02FFFF);
    for (const FontCase& f : kFonts) {
        const RawTexture* t = textureNamed(textures, f.name);
        ASSERT_NE(t, nullptr);
        const int cellWidth = f.size / 16;
        // The size is kept in 64ths of a pixel per em, so 38 pixels are 2432. It is worked out
        // from the font and the map without looking at the program's report, which is then held
        // against it.
        const long ppem64 = expectedPpem64(font, map, cellWidth, f.cellHeight);
        EXPECT_NE(russian.run.output.find(std::string(f.title) + ": 159 drawn, 0 missing, 0 lost, "), std::string::npos)
            << russian.run.output;
        EXPECT_NE(russian.run.output.find(ppemText(ppem64)), std::string::npos) << f.title << ": " << russian.run.output;
        // The report lines above are still checked for PAGER; only the cell geometry below is left
        // out.
        if (f.id == 1) continue;  // PAGER is hinted: its placing is FreeType's own
        long ascender = 0;
        {
            // The rule's ascender: the larger of the font's and the highest point measured.
            CharMap game{};
            charMapByName("game", game, why);
            ascender = font.font.face->ascender;
            // The game's own map is measured along with the run's map, so a letter that occurs
            // only in the game's map can still raise the ascender and move the baseline down.
            for (const CharMap* m : {static_cast<const CharMap*>(&game), static_cast<const CharMap*>(&map)}) {
                for (std::uint32_t c : m->codePoint) {
                    if (font.has(c) && font.box(c).hasPoints) ascender = std::max(ascender, font.box(c).top);
                }
            }
        }
        const long upem = font.font.face->units_per_EM;
        // The baseline is the first row beneath a letter that stands on it, counted from the
        // cell's top, with one row kept above the ascender. An ascender of 800 units in 1000 at 38
        // pixels per em is 30.4, rounded to 30, so the baseline is row 31. Product and divisor
        // stay whole numbers, and rounding happens once.
        const int baseline = static_cast<int>(1 + roundHalfUp(ascender * ppem64, 64 * upem));
        // Twelve rows of sixteen cells. The integer division must come before the multiplication:
        // slot 33 is column 1 of row 2, which in cells of 32 × 40 starts at (32, 80).
        for (int slot = 0; slot < 192; ++slot) {
            const int left = slot % 16 * cellWidth;
            const int top = slot / 16 * f.cellHeight;
            const bool drawn = font.has(map.codePoint[slot]);
            Placed placed{0, 0, 0, 0};
            if (drawn) placed = placedAt(font, map.codePoint[slot], ppem64);
            // A glyph reaching left of its origin would lose ink at the cell's edge, so it is
            // moved right by exactly that reach: a left of -6 gives a shift of 6 and puts the
            // bitmap at column 0. Glyphs that start at or right of the origin stay where they are.
            const int shift = placed.left < 0 ? -placed.left : 0;
            // Ink only where FreeType's bitmap lands: on the pen at the cell's left edge, moved right by the overhang.
            const int boxLeft = placed.left + shift, boxTop = baseline - placed.top;
            int inkCount = 0;
            for (int y = 0; y < f.cellHeight; ++y) {
                for (int x = 0; x < cellWidth; ++x) {
                    if (t->alphaAt(left + x, top + y) == 0) continue;
                    ++inkCount;
                    // A cell whose character the font lacks must be empty in a build without a
                    // base.
                    ASSERT_TRUE(drawn) << f.title << " slot " << slot << " has ink but no glyph";
                    ASSERT_TRUE(x >= boxLeft && x < boxLeft + placed.width && y >= boxTop && y < boxTop + placed.rows)
                        << f.title << " slot " << slot << " ink at " << x << "," << y;
                }
            }
            // The box test alone would pass for an empty cell, so a glyph with an outline must
            // also leave some ink. A space has no points and may stay empty.
            if (drawn && font.box(map.codePoint[slot]).hasPoints) EXPECT_GT(inkCount, 0) << f.title << " slot " << slot;
        }
        // Letters that stand on the baseline end on it: H, Т and п.
        for (std::uint32_t c : {0x48u, 0x422u, 0x43Fu}) {
            const int slot = slotOfCodePoint(map, c);
            const int left = slot % 16 * cellWidth;
            const int top = slot / 16 * f.cellHeight;
            // Stays -1 when the cell has no strong ink, which then fails against the baseline.
            int lowest = -1;
            for (int y = 0; y < f.cellHeight; ++y) {
                for (int x = 0; x < cellWidth; ++x) {
                    // Only pixels with at least half coverage count, so a faint smoothed row
                    // beneath the letter does not move its foot.
                    if (t->alphaAt(left + x, top + y) >= 128) lowest = y;
                }
            }
            EXPECT_EQ(lowest + 1, baseline) << f.title << " U+" << std::hex << c;
        }
    }
}

TEST(Forge, WidthsAreTheAdvancesAtTheSizeIn32ndsOfTheCell) {
    RussianRun russian;
    ASSERT_EQ(russian.run.exitStatus, 0) << russian.run.errors;
    // The table opens with a comment line that carries the file's name.
    EXPECT_NE(readFile(russian.folder.file("fonts.txt")).find("# fonts.txt "), std::string::npos);
    const PropTable table = readTable(russian.folder.file("fonts.txt"));
    const ReferenceFont font(kDejaVu);
    CharMap map{};
    std::string why;
    ASSERT_TRUE(charMapByName("russian", map, why));
    const long upem = font.font.face->units_per_EM;
    for (const FontCase& f : kFonts) {
        const int cellWidth = f.size / 16;
        const long ppem64 = expectedPpem64(font, map, cellWidth, f.cellHeight);
        int widest = 0;
        for (int slot = 0; slot < 192; ++slot) {
            const std::uint32_t c = map.codePoint[slot];
            // A character the font lacks gets width 0 when there is no base table to take one
            // from.
            int expected = 0;
            if (font.has(c)) {
                // The overhang as the font is drawn: unhinted, or hinted for PAGER.
                const int left = placedAt(font, c, ppem64, f.id == 1).left;
                const long shift = left < 0 ? -left : 0;
                // Advance and overhang are brought over one divisor and rounded once, because
                // rounding each first could miss a half. An advance of 500 units in 1000 at 78
                // pixels per em (4992 64ths) in a cell 64 wide gives 32 × 500 × 4992 / (64 × 1000
                // × 64) = 19.5, which becomes 20. The shift is in whole pixels, hence its factor
                // of 64 × upem.
                expected = static_cast<int>(roundHalfUp(32 * (font.advance(c) * ppem64 + shift * 64 * upem), 64 * upem * cellWidth));
            }
            EXPECT_EQ(table.font[f.id].prop[slot], expected) << f.title << " slot " << slot;
            widest = std::max(widest, expected);
        }
        // Without a base table the single fixed width is that of the widest character, so no
        // character is wider than its step.
        EXPECT_EQ(table.font[f.id].unprop, widest) << f.title;
    }
}

TEST(Forge, AGivenEmSetsTheSizeWithDecimals) {
    // The size is rounded to the nearest 64th, not cut: 20.01 × 64 = 1280.64 and 20.008 × 64 =
    // 1280.512 both become 1281, while 20.5 is exactly 1312.
    const std::pair<const char*, long> cases[] = {{"20", 20 * 64}, {"20.5", 20 * 64 + 32}, {"20.01", 20 * 64 + 1}, {"20.008", 20 * 64 + 1}};
    for (const auto& c : cases) {
        ScratchDir folder;
        fs::copy_file(kDejaVu, folder.file("font.ttf"));
        const ProgramRun run = runForge(folder, std::string("font.ttf --map game --font heading --em heading=") + c.first + " --out f.txd --widths f.txt");
        ASSERT_EQ(run.exitStatus, 0) << run.errors;
        EXPECT_NE(run.output.find("HEADING: 144 drawn, 0 missing, 0 lost, "), std::string::npos) << run.output;
        // The line break is part of the search, so the size must end its line with no further
        // text.
        EXPECT_NE(run.output.find(ppemText(c.second) + "\n"), std::string::npos) << c.first << ": " << run.output;
        EXPECT_EQ(run.output.find("BANK"), std::string::npos);
        const PropTable table = readTable(folder.file("f.txt"));
        const ReferenceFont font(kDejaVu);
        // 2048 is the font's units per em and 32 the width of HEADING's cell, so the width in
        // 32nds equals the advance in pixels.
        EXPECT_EQ(table.font[2].prop['M' - 32], roundHalfUp(32 * font.advance('M') * c.second, 64 * 2048 * 32)) << c.first;
        EXPECT_EQ(table.font[0].prop['M' - 32], 0);  // BANK not drawn, no base table
    }
}

namespace {

// A base dictionary as mods carry them: font2 PAL8 of noise, pager in 4444,
// font1 in 8888 of noise, and a texture of another name.
std::string baseDictionary() {
    std::uint32_t seed = 12345;
    // Takes the upper half of the state because the low bits of such a generator repeat after few
    // steps. The arithmetic is unsigned, where wrapping around is well defined.
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    std::vector<unsigned char> palette(1024), indices(512 * 512), rgba(128 * 128 * 4);
    for (auto& v : palette) v = static_cast<unsigned char>(next());
    for (auto& v : indices) v = static_cast<unsigned char>(next());
    for (auto& v : rgba) v = static_cast<unsigned char>(next());
    // Two bytes per pixel in 4444, so the data is 256 × 256 × 2 bytes.
    TxdTexture pager{"PAGER", "pager_mask", 0x0300, 256, 256, 16, 0, "", std::string(256 * 256 * 2, '\0')};
    for (auto& c : pager.data) c = static_cast<char>(next());
    // 4 × 4 pixels of four bytes make the 64 bytes given.
    TxdTexture logo = texture8888("logo", 4, 4, std::vector<unsigned char>(64, 7));
    return makeTxd({texturePal8("font2", 512, 512, palette, indices), logo, pager, texture8888("font1", 128, 128, rgba)});
}

}  // namespace

TEST(Forge, ABaseRunRedrawsOnlyTheMappedCellsAndReportsTheMissingCharacters) {
    ScratchDir folder;
    fs::copy_file(kDejaVu, folder.file("font.ttf"));
    const std::string base = baseDictionary();
    writeFile(folder.file("old.txd"), base);
    // The old widths differ from slot to slot, so a width kept in the wrong place would be
    // noticed; a uniform table could hide it.
    const PropTable oldTable = testsamples::variedTable();
    writeFile(folder.file("old.txt"), testsamples::tableText(oldTable, "old.txt"));
    // Ж at A's code, ą at 200, and a character DejaVu Sans lacks at 90.
    writeFile(folder.file("lang.map"), "65 U+0416\n200 U+0105\n90 U+4E00\n");
    const ProgramRun run = runForge(folder, "font.ttf --map lang.map --base old.txd --base-table old.txt --out new.txd --widths new.txt");
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(run.output.find("missing from the font (code and character, left as they were): 90 U+4E00\n"), std::string::npos)
        << run.output;
    for (const char* title : {"BANK", "PAGER", "HEADING"}) {
        // A missing character does not fail the run: the other two are drawn and the exit status
        // stays 0.
        EXPECT_NE(run.output.find(std::string(title) + ": 2 drawn, 1 missing, 0 lost, 0 shifted, 0 cut off"), std::string::npos) << run.output;
    }

    const std::string out = readFile(folder.file("new.txd"));
    TextureDictionary before, after;
    std::string why;
    // Both files go through the same reader, which turns each format into R G B A. That is what
    // makes pixels comparable even though the textures change their format.
    ASSERT_TRUE(readTextureDictionary(ByteSpan{reinterpret_cast<const unsigned char*>(base.data()), base.size()}, before, why));
    ASSERT_TRUE(readTextureDictionary(ByteSpan{reinterpret_cast<const unsigned char*>(out.data()), out.size()}, after, why)) << why;
    // Asserted because the loop below indexes both dictionaries up to 3.
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(le32(out, 8), 0x0401FFFFu);  // the base's stamp
    for (std::size_t i = 0; i < 4; ++i) {
        const Texture& b = before[i];
        const Texture& a = after[i];
        EXPECT_STREQ(a.name, b.name);
        EXPECT_STREQ(a.maskName, b.maskName);
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        EXPECT_EQ(le32(out, a.chunkOffset + 8), 0x0401FFFFu) << a.name;
        EXPECT_EQ(le32(out, a.structOffset + 8), 0x0401FFFFu) << a.name;
        if (std::string(b.name) == "logo") {
            // A texture that is no game font must be carried over byte for byte, header included,
            // not decoded and written anew.
            EXPECT_EQ(out.substr(a.chunkOffset, a.chunkEnd - a.chunkOffset), base.substr(b.chunkOffset, b.chunkEnd - b.chunkOffset));
            continue;
        }
        // Every texture becomes 8888: the 4444 and 8888 ones as always, the PAL8 one because its
        // palette of noise has no entry of the ink's colour and every entry is in use.
        EXPECT_EQ(a.rasterFormat, 0x0500u) << a.name;
        EXPECT_EQ(a.depth, 32) << a.name;
        if (a.rasterFormat == 0x2500u) {
            EXPECT_EQ(out.substr(a.paletteOffset, 1024), base.substr(b.paletteOffset, 1024));
        }
        const bool pager = std::string(b.name) == "PAGER";
        // BANK and HEADING have cells a 12.8th of the texture's height, PAGER a 16th. That gives
        // 32 × 40 for the 512 texture, 8 × 10 for the 128 one and 16 × 16 for the pager. The
        // division is done in doubles because 12.8 is no whole number.
        const double cellWidth = b.width / 16.0, cellHeight = b.height / (pager ? 16.0 : 12.8);
        int changed = 0;
        for (int y = 0; y < b.height; ++y) {
            for (int x = 0; x < b.width; ++x) {
                // Rows below the twelfth give slots of 192 and more. These match no mapped code,
                // so the strip under the cells must also stay unchanged.
                const int slot = static_cast<int>(y / cellHeight) * 16 + static_cast<int>(x / cellWidth);
                const std::size_t at = (static_cast<std::size_t>(y) * b.width + x) * 4;
                const bool same = std::equal(a.rgba.begin() + at, a.rgba.begin() + at + 4, b.rgba.begin() + at);
                // Slots 33 and 168 are the two codes that were drawn. Code 90, whose character is
                // missing, is deliberately not excused and must keep its old pixels.
                if (slot == 'A' - 32 || slot == 200 - 32) {
                    changed += same ? 0 : 1;
                    continue;
                }
                ASSERT_TRUE(same) << a.name << " changed at " << x << "," << y << " (slot " << slot << ")";
                if (a.rasterFormat == 0x2500u) {
                    ASSERT_EQ(out[a.dataOffset + at / 4], base[b.dataOffset + at / 4]);
                }
            }
        }
        // Guards against a run that leaves the mapped cells alone, which the comparisons above
        // would accept.
        EXPECT_GT(changed, 0) << a.name;
    }

    const PropTable table = readTable(folder.file("new.txt"));
    for (int font = 0; font < 3; ++font) {
        for (int slot = 0; slot < 192; ++slot) {
            if (slot == 'A' - 32 || slot == 200 - 32) {
                // This relies on the sample table's old widths for these two codes differing from
                // the new ones.
                EXPECT_NE(table.font[font].prop[slot], oldTable.font[font].prop[slot]) << font << "," << slot;
            } else {
                EXPECT_EQ(table.font[font].prop[slot], oldTable.font[font].prop[slot]) << font << "," << slot;
            }
        }
        // With a base table the fixed width is kept, unlike in a new table, where it follows the
        // widest character.
        EXPECT_EQ(table.font[font].unprop, oldTable.font[font].unprop);
    }
}

TEST(Forge, ABaseWithoutATableTakesTheFolderTargetsWidthsOrIsRefused) {
    const PropTable exeTable = testsamples::variedTable();
    PropTable otherTable = exeTable;
    otherTable.font[1].prop[3] = static_cast<std::uint16_t>(otherTable.font[1].prop[3] + 1);
    const auto executable = [](const PropTable& table) {
        unsigned char block[kPropTableBytes];
        tableToBytes(table, block);
        return std::string(0x100, 'M') + std::string(reinterpret_cast<const char*>(block), kPropTableBytes) + std::string(16, '\0');
    };
    const std::string noTable =
        "[Error] old.txd: the widths of the slots not drawn are needed: name them with --base-table OLD.TXT (";
    const struct {
        const char* what;
        const char* targetList;  // IntrvlAddr.dat, or nullptr for none
        const char* refusal;     // what follows noTable, or nullptr when drawn
    } cases[] = {
        {"no target list", nullptr, "no IntrvlAddr.dat here names an executable that holds them); nothing was written\n"},
        {"a target whose file is missing", "gone gone.exe 0x100\n",
         "no executable IntrvlAddr.dat names here holds them); nothing was written\n"},
        {"targets of different widths", "game game.exe 0x100\nother other.exe 0x100\n",
         "the executables IntrvlAddr.dat names hold different widths); nothing was written\n"},
        {"a missing target and one that holds them", "gone gone.exe 0x100\ngame game.exe 0x100\n", nullptr},
    };
    for (const auto& c : cases) {
        ScratchDir folder;
        fs::copy_file(kDejaVu, folder.file("font.ttf"));
        writeFile(folder.file("old.txd"), baseDictionary());
        writeFile(folder.file("game.exe"), executable(exeTable));
        writeFile(folder.file("other.exe"), executable(otherTable));
        if (c.targetList != nullptr) writeFile(folder.file("IntrvlAddr.dat"), c.targetList);
        writeFile(folder.file("lang.map"), "65 U+0416\n");
        const ProgramRun run =
            runForge(folder, "font.ttf --map lang.map --font bank --font heading --base old.txd --out new.txd --widths new.txt");
        if (c.refusal != nullptr) {
            EXPECT_EQ(run.exitStatus, 1) << c.what;
            EXPECT_EQ(run.errors, noTable + c.refusal) << c.what;
            EXPECT_FALSE(fs::exists(folder.file("new.txd"))) << c.what;
            EXPECT_FALSE(fs::exists(folder.file("new.txt"))) << c.what;
            continue;
        }
        ASSERT_EQ(run.exitStatus, 0) << c.what << ": " << run.errors;
        EXPECT_EQ(run.output.rfind("widths of the slots not drawn: from game.exe (IntrvlAddr.dat's target game)\n", 0), 0u) << run.output;
        // Both fonts named are drawn, PAGER is not.
        EXPECT_NE(run.output.find("\nBANK: 1 drawn, 0 missing"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("\nHEADING: 1 drawn, 0 missing"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("PAGER"), std::string::npos) << run.output;
        const PropTable table = readTable(folder.file("new.txt"));
        for (int font = 0; font < 3; ++font) {
            for (int slot = 0; slot < 192; ++slot) {
                if (font != 1 && slot == 'A' - 32) {
                    EXPECT_NE(table.font[font].prop[slot], 0) << font;
                } else {
                    EXPECT_EQ(table.font[font].prop[slot], exeTable.font[font].prop[slot]) << font << "," << slot;
                }
            }
            EXPECT_EQ(table.font[font].unprop, exeTable.font[font].unprop) << font;
        }
    }
}

TEST(Forge, MapFileErrorsNameTheLineAndNothingIsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"65 U+0416\nsixty U+0416\n", "[Error] lang.map: line 2: expected CODE U+XXXX; nothing was written\n"},
        {"# fine\n\n300 U+0416\n", "[Error] lang.map: line 3: the code lies outside 32 to 223; nothing was written\n"},
        {"65 U+0416\n65 U+0417\n", "[Error] lang.map: line 2: the code was given a character before; nothing was written\n"},
    };
    for (const auto& c : cases) {
        ScratchDir folder;
        fs::copy_file(kDejaVu, folder.file("font.ttf"));
        writeFile(folder.file("lang.map"), c.first);
        const ProgramRun run = runForge(folder, "font.ttf --map lang.map --out new.txd --widths new.txt");
        EXPECT_EQ(run.exitStatus, 1);
        // Compared as a whole, so any further line of output on the error stream would fail too.
        EXPECT_EQ(run.errors, c.second);
        EXPECT_FALSE(fs::exists(folder.file("new.txd")));
        EXPECT_FALSE(fs::exists(folder.file("new.txt")));
    }
}

TEST(Forge, ABrokenFontIsOneErrorLineAndNothingIsWritten) {
    const std::string dejaVu = readFile(kDejaVu);
    std::string badGlyf = dejaVu;  // the glyf table's offset past the end
    const std::size_t record = badGlyf.find("glyf");
    badGlyf[record + 8] = '\x7F';
    std::string badLoca = makeTtf(tinyFont());  // loca's A entry past glyf
    const std::size_t locaRecord = badLoca.find("loca");
    const std::size_t loca = static_cast<unsigned char>(badLoca[locaRecord + 10]) << 8 | static_cast<unsigned char>(badLoca[locaRecord + 11]);
    badLoca[loca + 4] = '\x7F';
    std::string cff = dejaVu;
    cff.replace(0, 4, "OTTO");
    const std::pair<std::string, const char*> cases[] = {
        {"", "is no font file"},
        {"not a font at all", "is no font file"},
        {dejaVu.substr(0, 12), "is cut short or broken"},
        {dejaVu.substr(0, 400), "is cut short or broken"},
        {dejaVu.substr(0, dejaVu.size() / 2), "is cut short or broken"},
        {badGlyf, "has no outlines for its characters"},
        {badLoca, "has no outlines for its characters"},
        {cff, "is cut short or broken"},
    };
    for (const auto& c : cases) {
        ScratchDir folder;
        writeFile(folder.file("font.ttf"), c.first);
        writeFile(folder.file("new.txt"), "older widths");
        const ProgramRun run = runForge(folder, "font.ttf --map game --out new.txd --widths new.txt");
        EXPECT_EQ(run.exitStatus, 1) << c.second;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_EQ(run.errors.rfind("[Error] font.ttf: ", 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find(c.second), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, "");
        EXPECT_FALSE(fs::exists(folder.file("new.txd")));
        EXPECT_EQ(readFile(folder.file("new.txt")), "older widths");
    }
}

TEST(Forge, AnOutputThatIsAnInputIsRefusedBeforeAnythingIsRead) {
    // Covers the font, the width table, the base dictionary and the map as targets, then two
    // outputs with one name. In the third case the target is spelled ./old.txd and the input
    // old.txd, so comparing the text of the paths would not be enough; the message repeats the
    // spelling given for the output.
    const std::pair<const char*, const char*> cases[] = {
        {"--out font.ttf --widths new.txt", "font.ttf"},
        {"--out new.txd --widths old.txt --base-table old.txt", "old.txt"},
        {"--out ./old.txd --widths new.txt --base old.txd", "./old.txd"},
        {"--out lang.map --widths new.txt", "lang.map"},
        {"--out same --widths same", "same"},
    };
    for (const auto& c : cases) {
        ScratchDir folder;
        fs::copy_file(kDejaVu, folder.file("font.ttf"));
        writeFile(folder.file("old.txt"), testsamples::tableText(testsamples::uniformTable(9), "old.txt"));
        writeFile(folder.file("old.txd"), baseDictionary());
        writeFile(folder.file("lang.map"), "65 U+0416\n");
        // All four inputs are joined into one string before and after the run, so a change to any
        // of them fails a single comparison.
        const std::string before = readFile(folder.file("font.ttf")) + readFile(folder.file("old.txt")) +
                                   readFile(folder.file("old.txd")) + readFile(folder.file("lang.map"));
        const ProgramRun run = runForge(folder, std::string("font.ttf --map lang.map ") + c.first);
        EXPECT_EQ(run.exitStatus, 1) << c.first;
        EXPECT_EQ(run.errors.rfind(std::string("[Error] ") + c.second + ": ", 0), 0u) << run.errors;
        EXPECT_EQ(readFile(folder.file("font.ttf")) + readFile(folder.file("old.txt")) + readFile(folder.file("old.txd")) +
                      readFile(folder.file("lang.map")),
                  before);
        EXPECT_FALSE(fs::exists(folder.file("new.txd")));
        EXPECT_FALSE(fs::exists(folder.file("new.txt")));
    }
}

TEST(Forge, TheBuiltInMapsAreListed) {
    ScratchDir folder;
    const ProgramRun run = runForge(folder, "maps");
    EXPECT_EQ(run.exitStatus, 0);
    // rfind from position 0 matches only at the very start, so the game's map must be listed
    // first; the line break in the next search holds russian to the start of a later line.
    EXPECT_EQ(run.output.rfind("game     ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("\nrussian  "), std::string::npos) << run.output;
}

TEST(Forge, ThePreviewDrawsTextThroughTheMap) {
    RussianRun russian;
    ASSERT_EQ(russian.run.exitStatus, 0) << russian.run.errors;
    const ProgramRun plain = runLens(russian.folder, "preview fonts.txd fonts.txt --font bank --text \"\xD0\x96\" --out plain.png");
    const ProgramRun mapped = runLens(russian.folder, "preview fonts.txd fonts.txt --font bank --map russian --text \"\xD0\x96\" --out mapped.png");
    EXPECT_EQ(plain.output, "warning: 1 character has no glyph in the game and was skipped\nwrote plain.png\n");
    EXPECT_EQ(mapped.output, "wrote mapped.png\n");
    // Ж drawn from its slot: the line under the title is no longer empty.
    EXPECT_NE(readPng(russian.folder.file("mapped.png")).rgba, readPng(russian.folder.file("plain.png")).rgba);
}
