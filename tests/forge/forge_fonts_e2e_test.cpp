// Glyphforge on the fonts translators pick, against FreeType's own drawing
// and the rule's figures: a small built font whose size lands on exact
// halves, a scaled component, an italic overhang, a letter above the
// ascender, thin strokes lost in PAGER, an overlay over a full build (its
// size and its palette), a CFF .otf, a collection's second face, a variable
// font's axis, a bitmap-only font and the caps on a glyph's work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "forge_reference.h"
#include "scratch.h"
#include "table_samples.h"
#include "ttf_builder.h"
#include "txd_builder.h"

using namespace testsupport;
using namespace forgetest;
namespace fs = std::filesystem;

namespace {

// These three fonts are read from their installed places, one for each kind of outline source the
// tests need: plain TrueType, CFF in an .otf, and a variable font with axes.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kCantarell = "/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf";
const char* const kInter = "/usr/share/fonts/truetype/inter-vf/Inter.var.ttf";

// A rectangle as one contour, running up the left side, across the top and down the right, which
// is the direction TrueType uses for filled outlines. The closing edge is implied. The advance is
// independent of the corners, so a box can reach past its advance or left of its origin.
TtfGlyph box(std::int16_t left, std::int16_t bottom, std::int16_t right, std::int16_t top, std::uint16_t advance) {
    return TtfGlyph{{{{left, bottom, true}, {left, top, true}, {right, top, true}, {right, bottom, true}}}, {}, advance};
}

// Units per em 1000, ascender 800, descender -200: HEADING's cells (32 × 40)
// take 38 pixels per em, BANK's 78, PAGER's 14. I (a bar 250 wide, advance
// 500) is 3.5 pixels wide in PAGER and 19.5 32nds in BANK; D is A's square
// at half its size; E reaches 150 units left of its origin; l, when asked
// for, is a dot of one unit, too small for any ink in PAGER.
TtfFont halvesFont(bool withDot = false) {
    TtfFont font;
    // The place in this list is the glyph number used by the characters and by D's component. The
    // first has no outline and is no character's glyph. In the component, 8192 is a scale in 2.14
    // fixed point, where 16384 is one, so A's 500 units of width become 250.
    font.glyphs = {TtfGlyph{{}, {}, 500},
                   box(0, 0, 250, 700, 500),
                   box(100, 0, 600, 700, 700),
                   TtfGlyph{{}, {{2, 50, 0, 8192}}, 400},
                   box(-150, 0, 350, 700, 400),
                   box(0, 0, 1, 1, 300)};
    font.characters = {{'I', 1}, {'A', 2}, {'D', 3}, {'E', 4}};
    // The dot's glyph is in the font either way, but only this entry makes it reachable. That
    // changes the game map's count from 4 drawn and 140 missing to 5 and 139.
    if (withDot) font.characters.push_back({'l', 5});
    return font;
}

// A bitmap font of one glyph, as BDF text.
const char* const kBitmapOnlyFont =
    "STARTFONT 2.1\nFONT -misc-tiny-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
    "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\n"
    "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\nFF\n81\n81\n81\n81\n81\n81\nFF\nENDCHAR\nENDFONT\n";

// A file that cannot be read is recorded as a failure but does not stop the test, because a
// function returning a value cannot use ASSERT. Callers that index the result check its size
// themselves or look textures up by name.
std::vector<Texture> readDictionary(const std::string& path) {
    const std::string bytes = readFile(path);
    TextureDictionary textures;
    std::string why;
    EXPECT_TRUE(readTextureDictionary(ByteSpan{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, textures, why))
        << why;
    return textures;
}

// Accepts the pager's name in capitals as well. When nothing matches it records a failure and
// returns the first texture so that the caller has something to refer to, which means the vector
// must not be empty. The reference leads into the caller's vector.
const Texture& textureOf(const std::vector<Texture>& textures, const FontCase& f) {
    for (const Texture& t : textures) {
        if (std::string(t.name) == f.name || (f.id == 1 && std::string(t.name) == "PAGER")) return t;
    }
    ADD_FAILURE() << "no texture " << f.name;
    return textures.front();
}

// Starts from a zeroed map. An unknown name is recorded as a failure with the reason, and the test
// continues with whatever the map then holds.
CharMap mapOf(const char* name) {
    CharMap map{};
    std::string why;
    EXPECT_TRUE(charMapByName(name, map, why)) << why;
    return map;
}

// The font drawn with the options into new.txd and new.txt in a fresh folder.
struct Forged {
    ScratchDir folder;
    ProgramRun run;
    // The output names are fixed because the helpers and tests read new.txd and new.txt
    // afterwards. The options go between the font's name and the outputs. The run may fail here
    // without complaint, so its exit status is for the test to check.
    Forged(const std::string& fontBytes, const std::string& name, const std::string& options) {
        writeFile(folder.file(name), fontBytes);
        run = runForge(folder, name + " " + options + " --out new.txd --widths new.txt");
    }
    // The path of the very file the program read, so that the reference font is loaded from the
    // same bytes.
    std::string font(const std::string& name) const { return folder.file(name); }
};

// Every font of a full build drawn as FreeType draws it at the rule's size.
void expectAFullBuildAsFreeTypeDraws(const Forged& forged, const std::string& fontFile, const char* mapName, unsigned face = 0,
                                     const std::vector<ForgeAxis>& axes = {}) {
    ASSERT_EQ(forged.run.exitStatus, 0) << forged.run.errors;
    const ReferenceFont font(forged.font(fontFile), face, axes);
    const CharMap map = mapOf(mapName);
    const std::vector<Texture> textures = readDictionary(forged.folder.file("new.txd"));
    ASSERT_EQ(textures.size(), 3u);
    for (const FontCase& f : kFonts) {
        const long ppem64 = expectedPpem64(font, map, f.size / 16, f.cellHeight);
        // The size is worked out from the font itself, then looked for in the report. With the
        // line break added, it has to be the last thing on its line.
        EXPECT_NE(forged.run.output.find(ppemText(ppem64) + "\n"), std::string::npos) << f.title << ": " << forged.run.output;
        expectCellsAsFreeTypeDraws(font, map, textureOf(textures, f), f, ppem64, f.id == 1 ? 0 : 1);
    }
}

// Returns the text from the first match up to its line break, without the break, or an empty
// string when there is no match. If the last line has no break, the count passed to substr becomes
// huge and is cut at the string's end.
std::string lineOf(const std::string& output, const std::string& start) {
    const std::size_t at = output.find(start);
    return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

}  // namespace

TEST(ForgeFonts, TheRuleGivesExactHalvesTheirDue) {
    Forged forged(makeTtf(halvesFont()), "halves.ttf", "--map game");
    ASSERT_EQ(forged.run.exitStatus, 0) << forged.run.errors;
    // The game's map has 144 characters, of which this font has four. The one shifted is E, which
    // begins left of its origin.
    EXPECT_EQ(lineOf(forged.run.output, "BANK:"), "BANK: 4 drawn, 140 missing, 0 lost, 1 shifted, 0 cut off, 78 pixels per em");
    EXPECT_EQ(lineOf(forged.run.output, "HEADING:"), "HEADING: 4 drawn, 140 missing, 0 lost, 1 shifted, 0 cut off, 38 pixels per em");
    EXPECT_NE(lineOf(forged.run.output, "PAGER:").find(" 14 pixels per em"), std::string::npos) << forged.run.output;
    const PropTable table = readTable(forged.folder.file("new.txt"));
    // I: 500 units at 78 pixels per em are 39 pixels, 19.5 32nds of BANK's 64: 20.
    EXPECT_EQ(table.font[0].prop['I' - 32], 20);
    EXPECT_EQ(table.font[2].prop['I' - 32], 19);  // 19 pixels of HEADING's 32
    // PAGER: the bar covers 3.5 pixels; the fourth column, covered half, is on.
    const std::vector<Texture> textures = readDictionary(forged.folder.file("new.txd"));
    const Texture& pager = textureOf(textures, kFonts[1]);
    const int slot = 'I' - 32, left = slot % 16 * 16, top = slot / 16 * 16;
    // 11.2 rounds to 11, which puts the baseline at row 12 of the cell.
    const int baseline = 1 + 11;  // 1 + round(800 × 14 / 1000)
    // Full alpha counts as on. Any value between 0 and 255 would read as off, and so fail where
    // ink is expected.
    const auto on = [&](int x, int y) { return pager.rgba[(static_cast<std::size_t>(top + y) * pager.width + left + x) * 4 + 3] == 255; };
    // 250 units at 14 pixels per em are 3.5 pixels, so columns 0 to 3 must be on and 4 and 5 off.
    // The row tested lies two above the baseline, well inside the bar.
    for (int x = 0; x < 6; ++x) EXPECT_EQ(on(x, baseline - 2), x < 4) << "column " << x;
    // The bar stands on the baseline, so its last inked row is directly above it and the
    // baseline's own row is empty.
    EXPECT_TRUE(on(0, baseline - 1));
    EXPECT_FALSE(on(0, baseline));
}

TEST(ForgeFonts, AScaledComponentAnOverhangAndThinStrokesAreDrawnAsFreeTypeDrawsThem) {
    Forged forged(makeTtf(halvesFont(true)), "halves.ttf", "--map game");
    ASSERT_EQ(forged.run.exitStatus, 0) << forged.run.errors;
    const ReferenceFont font(forged.font("halves.ttf"));
    const CharMap map = mapOf("game");
    const std::vector<Texture> textures = readDictionary(forged.folder.file("new.txd"));
    const PropTable table = readTable(forged.folder.file("new.txt"));
    for (const FontCase& f : kFonts) {
        const long ppem64 = expectedPpem64(font, map, f.size / 16, f.cellHeight);
        const Texture& t = textureOf(textures, f);
        EXPECT_EQ(expectCellsAsFreeTypeDraws(font, map, t, f, ppem64, f.id == 1 ? 0 : 1), 1) << f.title;
        // D is A's square at half its size: half as many columns of ink.
        const auto inkColumns = [&](char c) {
            // height × 10 / 128 is height / 12.8 in whole numbers, multiplied first so that
            // nothing is cut too early: 512 gives 40 and 1024 gives 80.
            const int slot = c - 32, cellWidth = t.width / 16, cellHeight = f.id == 1 ? t.height / 16 : t.height * 10 / 128;
            int columns = 0;
            for (int x = 0; x < cellWidth; ++x) {
                bool ink = false;
                for (int y = 0; y < cellHeight; ++y) {
                    // A column counts once if any of its pixels is at least half covered, so faint
                    // edges do not widen the letter.
                    ink = ink || t.rgba[(static_cast<std::size_t>(slot / 16 * cellHeight + y) * t.width + slot % 16 * cellWidth + x) * 4 + 3] >= 128;
                }
                columns += ink ? 1 : 0;
            }
            return columns;
        };
        // Whole columns can only come near the ratio. In HEADING A is 19 pixels wide and D 9.5, so
        // D has 9 or 10 columns and its double is 18 or 20. Two columns of slack cover that
        // rounding.
        EXPECT_NEAR(inkColumns('D') * 2, inkColumns('A'), 2) << f.title;
    }
    // E's overhang of 150 units: 6 pixels in HEADING (-5.7 rounded down), drawn at the cell's edge and added to its width.
    EXPECT_EQ(table.font[2].prop['E' - 32], 21);  // round(400 × 0.038 + 6)
    // The dot leaves no ink at PAGER's size: counted as lost, and named. In the
    // other fonts it is lost exactly when its cell is empty.
    for (const FontCase& f : kFonts) {
        const Texture& t = textureOf(textures, f);
        const int slot = 'l' - 32, cellWidth = t.width / 16, cellHeight = f.id == 1 ? t.height / 16 : t.height * 10 / 128;
        bool ink = false;
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < cellWidth; ++x) {
                // Here any alpha above zero is ink, unlike in the column count, because a glyph is
                // lost only when it leaves nothing at all.
                ink = ink || t.rgba[(static_cast<std::size_t>(slot / 16 * cellHeight + y) * t.width + slot % 16 * cellWidth + x) * 4 + 3] != 0;
            }
        }
        // For PAGER the right side is false, so its cell must be empty. For the other two fonts
        // either outcome passes here, and the two checks below hold the report to whichever it
        // was.
        EXPECT_EQ(ink, f.id != 1 && ink) << f.title;
        const std::string title = f.title;
        // A lost glyph still counts among the drawn, so the figure stays 5 whether or not the dot
        // left ink.
        EXPECT_NE(forged.run.output.find(title + ": 5 drawn, 139 missing, " + (ink ? "0" : "1") + " lost, "), std::string::npos)
            << forged.run.output;
        // The warning must be there exactly when the cell is empty; the comparison of two truth
        // values checks both directions. 108 and U+006C are both the letter l.
        EXPECT_EQ(forged.run.output.find("warning: " + title + ": too thin to leave any ink at this size (left empty): 108 U+006C\n") !=
                      std::string::npos,
                  !ink)
            << forged.run.output;
    }
}

TEST(ForgeFonts, ALetterAboveTheAscenderIsKeptWhole) {
    TtfFont tall = halvesFont();
    // The measured height grows from 1000 to 1300 units, 1100 above the baseline and 200 below, so
    // the whole font has to shrink to keep this letter in its cell.
    tall.glyphs[1] = box(0, 0, 250, 1100, 500);  // I, 300 units above the ascender
    Forged forged(makeTtf(tall), "tall.ttf", "--map game");
    ASSERT_EQ(forged.run.exitStatus, 0) << forged.run.errors;
    // 38 × 64 × 1000 / 1300 is 1870.8 64ths; it is rounded down to 1870, which is 29.21875.
    // Rounding up could make the tallest letter exceed the height it was fitted to.
    EXPECT_NE(forged.run.output.find("HEADING: 4 drawn, 140 missing, 0 lost, 1 shifted, 0 cut off, 29.21875 pixels per em"),
              std::string::npos)
        << forged.run.output;  // 38 × 1000 / 1300, in 64ths
    expectAFullBuildAsFreeTypeDraws(forged, "tall.ttf", "game");
}

TEST(ForgeFonts, AnOverlayIsDrawnAtTheSizeOfAFullBuildAndInTheInksColour) {
    ScratchDir folder;
    fs::copy_file(kDejaVu, folder.file("font.ttf"));
    const ProgramRun full = runForge(folder, "font.ttf --map game --out base.txd --widths base.txt");
    ASSERT_EQ(full.exitStatus, 0) << full.errors;
    // A real palette's oddity: font1's entry 100, used by its pixels, is cyan.
    std::string base = readFile(folder.file("base.txd"));
    const std::vector<Texture> before = readDictionary(folder.file("base.txd"));
    const Texture& font1 = textureOf(before, kFonts[2]);
    // A palette entry takes four bytes, so entry 100 starts 400 bytes into the palette. It becomes
    // R 0, G 255, B 255 with alpha 100. Four bytes replace four, so all offsets in the file stay
    // valid. The edit is written back before the overlay runs.
    base.replace(font1.paletteOffset + 4 * 100, 4, std::string{0, '\xFF', '\xFF', 100});
    writeFile(folder.file("base.txd"), base);
    // One character at its usual place and one new letter, so the overlay both redraws a known
    // cell and fills another.
    writeFile(folder.file("polish.map"), "65 U+0041\n200 U+0105\n");
    const ProgramRun overlay = runForge(folder, "font.ttf --map polish.map --base base.txd --base-table base.txt --out over.txd --widths over.txt");
    ASSERT_EQ(overlay.exitStatus, 0) << overlay.errors;
    for (const FontCase& f : kFonts) {
        const std::string fullLine = lineOf(full.output, std::string(f.title) + ":");
        // The title, its colon and the space are dropped from the overlay's line. The expected
        // text ends with what follows the last comma of the full build's line, the size. A map of
        // two characters must not lead to larger letters than the full build gave, or the new ones
        // would not match those kept from the base.
        EXPECT_EQ(lineOf(overlay.output, std::string(f.title) + ":").substr(std::string(f.title).size() + 1 + 1),
                  std::string("2 drawn, 0 missing, 0 lost, 0 shifted, 0 cut off,") + fullLine.substr(fullLine.rfind(',') + 1))
            << overlay.output;
    }
    const std::vector<Texture> after = readDictionary(folder.file("over.txd"));
    // Read after the edit, so the kept cells are compared with the base as the overlay saw it,
    // cyan pixels included.
    const std::vector<Texture> original = readDictionary(folder.file("base.txd"));
    for (const FontCase& f : kFonts) {
        const Texture& a = textureOf(after, f);
        const Texture& b = textureOf(original, f);
        // The textures stay PAL8 here because the palettes of the first build already hold the
        // ink's colours, unlike a palette of noise.
        EXPECT_EQ(a.rasterFormat, 0x2500u) << f.title;
        const int cellWidth = a.width / 16, cellHeight = f.id == 1 ? a.height / 16 : a.height * 10 / 128;
        const unsigned char ink = f.id == 1 ? 0 : 255;
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                const int slot = y / cellHeight * 16 + x / cellWidth;
                const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 4;
                if (slot == 'A' - 32) {
                    // Redrawn as the full build drew it, never in the cyan entry's colour.
                    ASSERT_EQ(a.rgba[at + 3], b.rgba[at + 3]) << f.title << " A at " << x << "," << y;
                    // The sum settles all three colours at once: 765 is reached only when each is
                    // 255, and 0 only when each is 0. Cyan would give 510. Transparent pixels are
                    // left out, as their colour does not show.
                    if (a.rgba[at + 3] != 0) ASSERT_EQ(a.rgba[at] + a.rgba[at + 1] + a.rgba[at + 2], 3 * ink) << f.title;
                } else if (slot == 200 - 32) {
                    if (a.rgba[at + 3] != 0) ASSERT_EQ(a.rgba[at] + a.rgba[at + 1] + a.rgba[at + 2], 3 * ink) << f.title;
                } else {
                    ASSERT_TRUE(std::equal(a.rgba.begin() + at, a.rgba.begin() + at + 4, b.rgba.begin() + at)) << f.title << " " << x << "," << y;
                }
            }
        }
    }
    // The cyan entry stays for the pixels that use it.
    const std::string out = readFile(folder.file("over.txd"));
    // Taking the entry over for the ink would have recoloured the kept pixels, so its four bytes
    // must still be those written above.
    EXPECT_EQ(out.substr(textureOf(after, kFonts[2]).paletteOffset + 400, 4), (std::string{0, '\xFF', '\xFF', 100}));
}

namespace {

// A dictionary in the translation dictionaries' format (three PAL8 | 8888
// textures of their sizes) whose pixels use all but free of its entries,
// greys below white at every alpha: no entry of BANK's ink to start from.
std::string greyPaletteBase(int free) {
    std::vector<TxdTexture> textures;
    for (const FontCase& f : kFonts) {
        std::vector<unsigned char> palette(1024, 0);
        const int used = 256 - free;
        for (int e = 0; e < used; ++e) {
            const unsigned char grey = static_cast<unsigned char>(120 + e % 100);
            const unsigned char entry[4] = {grey, grey, grey, static_cast<unsigned char>(e * 255 / (used - 1))};
            std::copy(entry, entry + 4, &palette[4 * e]);
        }
        std::vector<unsigned char> indices(static_cast<std::size_t>(f.size) * f.size);
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<unsigned char>((i * 7 + i / f.size * 13) % used);
        TxdTexture texture = texturePal8(f.name, f.size, f.size, palette, indices);
        texture.maskName = std::string(f.name) + "_mask";
        textures.push_back(texture);
    }
    return makeTxd(textures);
}

}  // namespace

TEST(ForgeFonts, OverAPaletteOfGreysFullCoverageIsOpaqueAndEveryLevelWithinTwo) {
    struct Case {
        int free;           // entries the base's pixels leave unused
        bool palettised;    // BANK's and HEADING's textures stay PAL8
    };
    for (const Case c : {Case{56, true}, Case{6, false}}) {
        ScratchDir folder;
        fs::copy_file(kDejaVu, folder.file("font.ttf"));
        writeFile(folder.file("base.txd"), greyPaletteBase(c.free));
        writeFile(folder.file("base.txt"), testsamples::tableText(testsamples::variedTable(), "base.txt"));
        const ProgramRun run = runForge(folder, "font.ttf --map russian --base base.txd --base-table base.txt --out new.txd --widths new.txt");
        ASSERT_EQ(run.exitStatus, 0) << run.errors;
        const ReferenceFont font(folder.file("font.ttf"));
        const CharMap map = mapOf("russian");
        const std::vector<Texture> textures = readDictionary(folder.file("new.txd"));
        for (const FontCase& f : kFonts) {
            const Texture& t = textureOf(textures, f);
            // PAGER needs two levels only: its palette holds them either way.
            const bool palettised = c.palettised || f.id == 1;
            EXPECT_EQ(t.rasterFormat, palettised ? 0x2500u : 0x0500u) << f.title << ", " << c.free << " free";
            const std::string line = std::string(f.title) + ": " + f.name + ": its palette cannot hold the levels drawn: written as 8888 (4 bytes a pixel)\n";
            EXPECT_EQ(run.output.find(line) != std::string::npos, !palettised) << run.output;
            // Against this build's FreeType; another build's (the Windows one
            // under Wine) draws some levels one off, on top of the palette's 2.
            const bool native = std::getenv("GLYPHFORGE_PROGRAM") == nullptr;
            const long ppem64 = expectedPpem64(font, map, f.size / 16, f.cellHeight);
            expectCellsAsFreeTypeDraws(font, map, t, f, ppem64, f.id == 1 ? 0 : native ? 2 : 3, native);
        }
    }
}

TEST(ForgeFonts, AnOtfOfCffOutlinesIsDrawnLikeTrueType) {
    // The map named in the options and the one passed to the check below have to agree.
    Forged forged(readFile(kCantarell), "Cantarell.otf", "--map russian");
    expectAFullBuildAsFreeTypeDraws(forged, "Cantarell.otf", "russian");
}

TEST(ForgeFonts, ACollectionsFacesAreListedAndTheSecondDrawn) {
    TtfFont second = tinyFont();
    // A changed A makes the two faces tell apart: drawing the first face by mistake would give
    // another size, shape and width.
    second.glyphs[1] = box(0, -100, 900, 900, 950);  // a wider, taller A than the first face's
    const std::string collection = makeTtc({makeTtf(halvesFont()), makeTtf(second)});
    Forged forged(collection, "fonts.ttc", "--map game --face 1");
    expectAFullBuildAsFreeTypeDraws(forged, "fonts.ttc", "game", 1);
    const PropTable table = readTable(forged.folder.file("new.txt"));
    const ReferenceFont font(forged.font("fonts.ttc"), 1);
    const long ppem64 = expectedPpem64(font, mapOf("game"), 32, 40);
    // HEADING's cell is 32 pixels wide, so a width in 32nds is simply the advance of 950 units in
    // pixels, rounded half up.
    EXPECT_EQ(table.font[2].prop['A' - 32], roundHalfUp(32 * 950 * ppem64, 64 * 1000 * 32));

    const ProgramRun faces = runForge(forged.folder, "faces fonts.ttc");
    EXPECT_EQ(faces.exitStatus, 0) << faces.errors;
    // One line for each face and no heading, each line starting with the number that --face takes.
    EXPECT_EQ(std::count(faces.output.begin(), faces.output.end(), '\n'), 2) << faces.output;
    EXPECT_EQ(faces.output.rfind("0  ", 0), 0u) << faces.output;
    EXPECT_NE(faces.output.find("\n1  "), std::string::npos) << faces.output;
    // Faces count from 0, so 2 is the first number past the end of a collection of two.
    const ProgramRun third = runForge(forged.folder, "fonts.ttc --map game --face 2 --out third.txd --widths third.txt");
    EXPECT_EQ(third.exitStatus, 1);
    EXPECT_EQ(third.errors, "[Error] fonts.ttc: has no face 2: its faces are 0 to 1 (Glyphforge faces lists them); nothing was written\n");
    EXPECT_FALSE(fs::exists(forged.folder.file("third.txd")));
}

TEST(ForgeFonts, AVariableFontIsDrawnAtTheAxesGiven) {
    Forged bold(readFile(kInter), "Inter.ttf", "--map russian --axis wght=700");
    // Axis values are in 16.16 fixed point, so 700 is shifted up by 16 bits. The tag and value
    // must match the --axis option above.
    expectAFullBuildAsFreeTypeDraws(bold, "Inter.ttf", "russian", 0, {{"wght", 700 << 16}});
    Forged regular(readFile(kInter), "Inter.ttf", "--map russian");
    ASSERT_EQ(regular.run.exitStatus, 0) << regular.run.errors;
    // If the axis were ignored, both runs would draw the default weight and the two files would be
    // equal.
    EXPECT_NE(readFile(bold.folder.file("new.txd")), readFile(regular.folder.file("new.txd")));
    const ProgramRun unknown = runForge(regular.folder, "Inter.ttf --map game --axis wdth=100 --out w.txd --widths w.txt");
    EXPECT_EQ(unknown.exitStatus, 1);
    // The message lists the axes the font does have, with their ranges, so the user can correct
    // the tag.
    EXPECT_EQ(unknown.errors, "[Error] Inter.ttf: has no axis wdth; its axes are wght 100 to 900, slnt -10 to 0; nothing was written\n");
    EXPECT_FALSE(fs::exists(regular.folder.file("w.txd")));
}

TEST(ForgeFonts, FontsThatCannotBeDrawnAreOneErrorLineAndNothingIsWritten) {
    TtfFont manyPoints = tinyFont();
    // Each cap is exceeded by exactly one, here 20001 points against 20000 and below 501
    // components against 500, so a limit raised by even one would be noticed.
    manyPoints.glyphs[1].contours = {std::vector<TtfPoint>(20001, TtfPoint{100, 100, true})};
    TtfFont manyComponents = tinyFont();
    manyComponents.glyphs[3].components = std::vector<TtfComponent>(501, TtfComponent{1, 0, 0, 0});
    const std::pair<std::string, const char*> cases[] = {
        {kBitmapOnlyFont, "has no outlines: a bitmap-only font"},
        {makeTtf(manyPoints), "glyph 1 has more than 20000 points"},
        {makeTtf(manyComponents), "glyph 3 is made of more than 500 components"},
        {"", "is larger than any font this program reads (64 MB)"},
    };
    TtfFont wide = tinyFont();
    // With only 16 units per em, a box of 30000 units is 1875 em wide, and at 1024 pixels per em
    // that would be 1920000 pixels. A tiny file can thus ask for an enormous bitmap.
    wide.unitsPerEm = 16;
    wide.ascender = 12;
    wide.descender = -4;
    wide.glyphs[1] = box(0, 0, 30000, 12, 14);  // 1 875 em wide
    {
        ScratchDir folder;
        writeFile(folder.file("font.ttf"), makeTtf(wide));
        // The size is given outright, so the rule that fits letters to the cell does not shrink
        // this glyph.
        const ProgramRun run = runForge(folder, "font.ttf --map game --font bank --em bank=1024 --out new.txd --widths new.txt");
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.errors, "[Error] font.ttf: glyph 1 is too large to draw at 1024 pixels per em; nothing was written\n");
        EXPECT_FALSE(fs::exists(folder.file("new.txd")));
    }
    for (const auto& c : cases) {
        ScratchDir folder;
        writeFile(folder.file("font.ttf"), c.first);
        // The empty string marks the case of an oversized file. It is stretched to 67108865 bytes,
        // one more than 64 MB, without building that much data in memory.
        if (c.first.empty()) fs::resize_file(folder.file("font.ttf"), (64u << 20) + 1);  // a hole, read by nothing
        writeFile(folder.file("new.txt"), "older widths");
        const ProgramRun run = runForge(folder, "font.ttf --map game --out new.txd --widths new.txt");
        EXPECT_EQ(run.exitStatus, 1) << c.second;
        EXPECT_EQ(run.errors, std::string("[Error] font.ttf: ") + c.second + "; nothing was written\n");
        // The report of a run goes out only when it succeeds; a failed one leaves the standard
        // output empty.
        EXPECT_EQ(run.output, "");
        EXPECT_FALSE(fs::exists(folder.file("new.txd")));
        EXPECT_EQ(readFile(folder.file("new.txt")), "older widths");
    }
}

namespace {

// Both dictionaries as the same textures: every byte but the pixels' the
// same, and the pixels the same colours, BANK's and HEADING's alpha within
// one level (FreeType's unhinted coverage differs so between 64-bit and
// 32-bit long), PAGER's exactly.
void expectTheSameDictionary(const std::string& native, const std::string& other, const std::string& what) {
    // Equal lengths come first because the byte comparison at the end uses one index for both
    // files.
    ASSERT_EQ(native.size(), other.size()) << what;
    TextureDictionary a, b;
    std::string why;
    ASSERT_TRUE(readTextureDictionary(ByteSpan{reinterpret_cast<const unsigned char*>(native.data()), native.size()}, a, why)) << why;
    ASSERT_TRUE(readTextureDictionary(ByteSpan{reinterpret_cast<const unsigned char*>(other.data()), other.size()}, b, why)) << why;
    ASSERT_EQ(a.size(), b.size()) << what;
    // Marks the bytes that may differ a little. All others, such as headers, names and sizes, are
    // compared exactly at the end.
    std::vector<bool> pixelBytes(native.size(), false);
    long differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // With the data at the same place in both files, marks made from the first also fit the
        // second.
        ASSERT_EQ(a[i].dataOffset, b[i].dataOffset) << what;
        // The palette is marked too, since in PAL8 a coverage one level apart can show up in the
        // palette's entries as well as in the indices. Decoded pixels are compared instead, which
        // covers both.
        for (std::uint64_t at = a[i].paletteOffset; at < a[i].paletteOffset + a[i].paletteBytes; ++at) pixelBytes[at] = true;
        for (std::uint64_t at = a[i].dataOffset; at < a[i].dataOffset + a[i].dataBytes; ++at) pixelBytes[at] = true;
        const int tolerance = std::string(a[i].name) == "pager" || std::string(a[i].name) == "PAGER" ? 0 : 1;
        for (std::size_t p = 0; p < a[i].rgba.size(); ++p) {
            const int difference = std::abs(a[i].rgba[p] - b[i].rgba[p]);
            differing += difference != 0 ? 1 : 0;
            // Byte 3 of each pixel is its alpha, the only one with any slack; a colour byte has to
            // match exactly.
            ASSERT_LE(difference, p % 4 == 3 ? tolerance : 0) << what << ": " << a[i].name << " byte " << p;
        }
    }
    for (std::size_t at = 0; at < native.size(); ++at) {
        if (!pixelBytes[at]) ASSERT_EQ(native[at], other[at]) << what << ": byte " << at;
    }
    // Only a note in the test's output; a difference within the tolerance is no failure.
    if (differing > 0) std::printf("%s: %ld of the pixels' bytes one level apart\n", what.c_str(), differing);
}

}  // namespace

TEST(ForgeFonts, TheProgramUnderTestDrawsWhatTheNativeOneDraws) {
    TtfFont second = tinyFont();
    second.glyphs[1] = box(0, -100, 900, 900, 950);
    const std::pair<std::string, std::string> fonts[] = {
        {"dejavu.ttf", readFile(kDejaVu)},
        {"cantarell.otf", readFile(kCantarell)},
        {"inter.ttf", readFile(kInter)},
        {"fonts.ttc", makeTtc({makeTtf(halvesFont(true)), makeTtf(second)})},
    };
    // The order matters: the second run takes new.txd and new.txt from the first as its base. Each
    // run has its own output names, so all results are still there to compare at the end.
    const char* const runs[] = {
        "dejavu.ttf --map russian --out new.txd --widths new.txt",
        "dejavu.ttf --map polish.map --base new.txd --base-table new.txt --out over.txd --widths over.txt",
        "dejavu.ttf --map game --font heading --em heading=37.25 --out em.txd --widths em.txt",
        "cantarell.otf --map russian --out otf.txd --widths otf.txt",
        "inter.ttf --map russian --axis wght=650 --out axis.txd --widths axis.txt",
        "fonts.ttc --map game --face 0 --out face0.txd --widths face0.txt",
        "fonts.ttc --map game --face 1 --out face1.txd --widths face1.txt",
    };
    // Two folders with the same inputs keep the programs from reading or overwriting each other's
    // files, and let the same relative names appear in both reports.
    ScratchDir native, other;
    for (const ScratchDir* folder : {&native, &other}) {
        for (const auto& font : fonts) writeFile(folder->file(font.first), font.second);
        writeFile(folder->file("polish.map"), "128 U+015A\n151 U+015B\n65 U+0416\n");
    }
    for (const char* run : runs) {
        // The same command line goes to both programs, the natively built one in the first folder
        // and the one under test in the second.
        const ProgramRun mine = runProgram(native, std::string(GLYPH_NATIVE_FORGE) + " " + run);
        const ProgramRun theirs = runForge(other, run);
        ASSERT_EQ(mine.exitStatus, 0) << run << ": " << mine.errors;
        ASSERT_EQ(theirs.exitStatus, 0) << run << ": " << theirs.errors;
        // The reports must agree to the letter, including sizes and the counts of lost, shifted
        // and cut off glyphs.
        EXPECT_EQ(theirs.output, mine.output) << run;
    }
    for (const char* name : {"new", "over", "em", "otf", "axis", "face0", "face1"}) {
        const std::string stem = name;
        // Widths come from whole-number rounding, so the tables have no tolerance and must be
        // equal as text; only the dictionaries are compared with the allowance for alpha.
        EXPECT_EQ(readFile(other.file(stem + ".txt")), readFile(native.file(stem + ".txt"))) << stem;
        expectTheSameDictionary(readFile(native.file(stem + ".txd")), readFile(other.file(stem + ".txd")), stem + ".txd");
    }
}
