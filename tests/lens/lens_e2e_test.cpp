// Glyphlens as a modder runs it, on dictionaries the tests build: the PNG
// files, the preview's pixels, the suggested table text and the errors.
// GLYPHLENS_PROGRAM names another program to run (the Windows one under Wine).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor_run.h"
#include "png_image.h"
#include "table_samples.h"
#include "txd_builder.h"

using namespace testsupport;
using testsamples::tableText;
namespace fs = std::filesystem;

namespace {

using LensRun = ProgramRun;

LensRun runLens(const ScratchDir& folder, const std::string& arguments) {
    return runProgram(folder, programCommand("GLYPHLENS_PROGRAM", GLYPH_NATIVE_LENS) + " " + arguments);
}

// An RGBA sheet of width × height, transparent.
struct Sheet {
    int width;
    int height;
    std::vector<unsigned char> rgba;
    Sheet(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    void fill(int x0, int y0, int w, int h, std::vector<unsigned char> colour) {
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) std::copy(colour.begin(), colour.end(), &rgba[(y * width + x) * 4]);
        }
    }
};

const std::vector<unsigned> kBackground = {20, 22, 30, 255};
const std::vector<unsigned> kMark = {255, 72, 72, 255};

// BANK's font2 at 512 × 512 (cells of 32 × 40): A's cell has four red columns
// at its left, B's four blue ones, N and K a grey one. PAGER's pager at 256 ×
// 256 (cells of 16 × 16): A's cell is green all over. HEADING's font1 is empty.
std::string previewDictionary() {
    Sheet bank(512, 512);
    bank.fill(1 * 32, 2 * 40, 4, 40, {255, 0, 0, 255});    // A, index 33: column 1, row 2
    bank.fill(2 * 32, 2 * 40, 4, 40, {0, 0, 255, 255});    // B, index 34
    bank.fill(14 * 32, 2 * 40, 1, 40, {99, 99, 99, 255});  // N, index 46
    bank.fill(11 * 32, 2 * 40, 1, 40, {99, 99, 99, 255});  // K, index 43
    Sheet pager(256, 256);
    pager.fill(1 * 16, 2 * 16, 16, 16, {0, 255, 0, 255});
    return makeTxd({texture8888("font2", 512, 512, bank.rgba), texture8888("PAGER", 256, 256, pager.rgba),
                    texture8888("font1", 64, 64, std::vector<unsigned char>(64 * 64 * 4, 0))});
}

PropTable previewTable() {
    PropTable table = testsamples::uniformTable(16);
    table.font[0].prop[33] = 10;  // BANK's A
    table.font[0].prop[34] = 20;  // BANK's B
    table.font[1].prop[33] = 8;   // PAGER's A: 8/32 of 16 pixels drawn
    return table;
}

}  // namespace

TEST(Lens, TexturesAreWrittenAsPngFilesAndListed) {
    ScratchDir folder;
    Sheet small(3, 2);
    small.fill(0, 0, 1, 1, {10, 20, 30, 40});
    small.fill(2, 1, 1, 1, {200, 210, 220, 230});
    writeFile(folder.file("fonts.txd"),
              makeTxd({texture8888("font2", 3, 2, small.rgba),
                       texturePal4("pager", 2, 1, {0, 0, 0, 0, 1, 2, 3, 4}, {1, 0}),
                       texture8888("../escape", 1, 1, {5, 5, 5, 5}), texture8888("font2", 1, 1, {6, 6, 6, 6})}));
    fs::create_directory(folder.file("out"));
    const LensRun run = runLens(folder, "textures fonts.txd out");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(run.output.find("font2"), std::string::npos);
    EXPECT_NE(run.output.find("3 x 2"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("PAL4 (8888)"), std::string::npos) << run.output;
    const Image font2 = readPng(folder.file("out/font2.png"));
    ASSERT_EQ(font2.width, 3);
    ASSERT_EQ(font2.height, 2);
    EXPECT_EQ(font2.rgba, small.rgba);
    EXPECT_EQ(readPng(folder.file("out/pager.png")).at(0, 0), (std::vector<unsigned>{1, 2, 3, 4}));
    // A name from the file never leads out of the folder; a second texture of a name gets its own file.
    EXPECT_TRUE(fs::exists(folder.file("out/.._escape.png")));
    EXPECT_FALSE(fs::exists(folder.file("escape.png")));
    EXPECT_EQ(readPng(folder.file("out/font2-3.png")).at(0, 0), (std::vector<unsigned>{6, 6, 6, 6}));
}

TEST(Lens, ThePreviewPlacesEachGlyphAtThePen) {
    ScratchDir folder;
    writeFile(folder.file("fonts.txd"), previewDictionary());
    writeFile(folder.file("table.txt"), tableText(previewTable(), "table.txt"));

    // BANK: a label line at y 8, 44 high (40 and a gap), then the text; 1 unit is 1 pixel.
    LensRun run = runLens(folder, "preview fonts.txd table.txt --font bank --text AB --out bank.png");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.output, "wrote bank.png\n");
    Image image = readPng(folder.file("bank.png"));
    ASSERT_GT(image.width, 40);
    const int line = 8 + 44;
    EXPECT_EQ(image.at(8, line + 5), (std::vector<unsigned>{255, 0, 0, 255}));    // A at the pen
    EXPECT_EQ(image.at(11, line + 5), (std::vector<unsigned>{255, 0, 0, 255}));
    EXPECT_EQ(image.at(12, line + 5), kBackground);
    EXPECT_EQ(image.at(18, line + 5), (std::vector<unsigned>{0, 0, 255, 255}));   // B, 10 units on
    EXPECT_EQ(image.at(21, line + 5), (std::vector<unsigned>{0, 0, 255, 255}));
    EXPECT_EQ(image.at(22, line + 5), kBackground);

    // PAGER: only the left width/32 of the cell is drawn.
    run = runLens(folder, "preview fonts.txd table.txt --font pager --text A --out pager.png");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    image = readPng(folder.file("pager.png"));
    const int pagerLine = 8 + 20;
    EXPECT_EQ(image.at(11, pagerLine + 3), (std::vector<unsigned>{0, 255, 0, 255}));
    EXPECT_EQ(image.at(12, pagerLine + 3), kBackground);

    // With a second table, each line is drawn twice and the changed widths are marked.
    PropTable other = previewTable();
    other.font[0].prop[34] = 25;
    writeFile(folder.file("other.txt"), tableText(other, "other.txt"));
    run = runLens(folder, "preview fonts.txd table.txt --font bank --text AB --compare other.txt --out cmp.png");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    image = readPng(folder.file("cmp.png"));
    EXPECT_EQ(image.at(18, line + 5), (std::vector<unsigned>{0, 0, 255, 255}));      // TABLE's line
    EXPECT_EQ(image.at(18, line + 44 + 5), (std::vector<unsigned>{0, 0, 255, 255}));  // OTHER's line under it
    EXPECT_EQ(image.at(18, line + 44 - 2), kMark);
    EXPECT_EQ(image.at(8, line + 44 - 2), kBackground);  // A's width is the same in both
}

TEST(Lens, CharactersWithoutAGlyphAreSkippedAndCounted) {
    ScratchDir folder;
    writeFile(folder.file("fonts.txd"), previewDictionary());
    writeFile(folder.file("table.txt"), tableText(previewTable(), "table.txt"));
    // The euro sign has code 0 in the game; a tab is a control character.
    const LensRun run = runLens(folder, "preview fonts.txd table.txt --text \"$(printf 'A\\342\\202\\254\\tB')\"");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.output, "warning: 2 characters have no glyph in the game and were skipped\nwrote preview.png\n");
    EXPECT_GT(readPng(folder.file("preview.png")).height, 3 * 44);
}

TEST(Lens, SuggestedWidthsReachTheGlyphsRightmostOpaqueColumn) {
    ScratchDir folder;
    // 128 × 128 sheets: BANK's and HEADING's cells are 8 × 10, PAGER's 8 × 8;
    // a width unit is 1/4 pixel.
    const auto sheetFor = [](int rowHeight) {
        Sheet sheet(128, 128);
        for (int index = 0; index < 192; ++index) {
            const int top = index / 16 * rowHeight;
            const int column = index % 8;  // rightmost opaque column of the cell
            sheet.fill(index % 16 * 8, top, column + 1, 1, {255, 255, 255, static_cast<unsigned char>(index % 5 == 4 ? 127 : 255)});
        }
        return sheet;
    };
    const Sheet bank = sheetFor(10);
    const Sheet pager = sheetFor(8);
    writeFile(folder.file("fonts.txd"), makeTxd({texture8888("font2", 128, 128, bank.rgba),
                                                  texture8888("pager", 128, 128, pager.rgba),
                                                  texture8888("font1", 128, 128, bank.rgba)}));
    const PropTable base = testsamples::variedTable();
    writeFile(folder.file("base.txt"), tableText(base, "base.txt"));
    const LensRun run = runLens(folder, "suggest fonts.txd base.txt --gap -1 --out new.txt");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;

    PropTable expected = base;
    int changed[3] = {0, 0, 0};
    for (int font = 0; font < 3; ++font) {
        for (int index = 1; index < 192; ++index) {
            if (index % 5 == 4) continue;  // no pixel of alpha 128 or more: the base's width stays
            const auto width = static_cast<std::uint16_t>((index % 8 + 1) * 4 - 1);
            changed[font] += expected.font[font].prop[index] != width;
            expected.font[font].prop[index] = width;
        }
    }
    EXPECT_EQ(readFile(folder.file("new.txt")), tableText(expected, "new.txt"));
    EXPECT_EQ(run.output, "BANK: " + std::to_string(changed[0]) + " widths changed\nPAGER: " +
                              std::to_string(changed[1]) + " widths changed\nHEADING: " + std::to_string(changed[2]) +
                              " widths changed\nwrote new.txt\n");
}

TEST(Lens, ErrorsNameTheFileAndLeaveNoOutput) {
    ScratchDir folder;
    writeFile(folder.file("table.txt"), tableText(previewTable(), "table.txt"));
    writeFile(folder.file("notes.txd"), "just some notes");
    writeFile(folder.file("nopager.txd"), makeTxd({texture8888("font2", 16, 16, std::vector<unsigned char>(16 * 16 * 4)),
                                                    texture8888("font1", 16, 16, std::vector<unsigned char>(16 * 16 * 4))}));
    writeFile(folder.file("d3d9.txd"), makeTxd({texture8888("font2", 1, 1, {1, 1, 1, 1})}, 9));
    writeFile(folder.file("empty.txt"), "# no values\n");
    writeFile(folder.file("preview.png"), "an older preview");
    writeFile(folder.file("suggested.txt"), "an older suggestion");
    const struct {
        const char* arguments;
        const char* error;
        int status;
    } cases[] = {
        {"preview notes.txd table.txt", "[Error] notes.txd: not a texture dictionary", 1},
        {"suggest notes.txd table.txt", "[Error] notes.txd: not a texture dictionary", 1},
        {"textures missing.txd", "[Error] missing.txd: not found", 1},
        {"preview nopager.txd table.txt", "[Error] nopager.txd: the dictionary has no texture \"pager\" for PAGER", 1},
        {"suggest nopager.txd table.txt", "[Error] nopager.txd: the dictionary has no texture \"pager\" for PAGER", 1},
        {"textures d3d9.txd", "[Error] d3d9.txd: texture \"font2\" is for platform 9 (Direct3D 9)", 1},
        {"preview nopager.txd empty.txt", "[Error] empty.txt: holds no [PROP] or [UNPROP] values", 1},
        {"preview nopager.txd table.txt --font all --colour red", "[Error] unknown option --colour", 2},
        {"suggest nopager.txd table.txt --gap wide", "[Error] --gap takes a whole number", 2},
        {"suggest nopager.txd", "[Error] suggest needs a dictionary and a base table text", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const LensRun run = runLens(folder, c.arguments);
        EXPECT_EQ(run.exitStatus, c.status);
        EXPECT_EQ(run.errors.rfind(c.error, 0), 0u) << run.errors;
        if (c.status == 1) {
            EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        }
        EXPECT_EQ(run.output, "");
    }
    EXPECT_EQ(readFile(folder.file("preview.png")), "an older preview");
    EXPECT_EQ(readFile(folder.file("suggested.txt")), "an older suggestion");
    EXPECT_FALSE(fs::exists(folder.file("font2.png")));
}
