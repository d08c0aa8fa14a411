// Glyphlens on the game's texts as a modder and a translator run it: check,
// gxt, layout and the preview on the game's screen, on text files, tables and
// dictionaries the tests write. GLYPHLENS_PROGRAM runs the Windows build.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor_run.h"
#include "gxt_builder.h"
#include "png_image.h"
#include "table_samples.h"
#include "txd_builder.h"

using namespace testsupport;
using testsamples::tableText;
namespace fs = std::filesystem;

namespace {

ProgramRun runLens(const ScratchDir& folder, const std::string& arguments) {
    return runProgram(folder, programCommand("GLYPHLENS_PROGRAM", GLYPH_NATIVE_LENS) + " " + arguments);
}

// Every width 16; BANK's W 60 and Z 0.
PropTable textTable() {
    PropTable table = testsamples::uniformTable(16);
    table.font[0].prop['W' - 32] = 60;
    table.font[0].prop['Z' - 32] = 0;
    return table;
}

// Every cell opaque white but BANK's Q (index 49: column 1, row 3), which is empty.
std::string whiteDictionary() { return whiteFontsTxd('Q' - 32); }

// Sorted keys. HANG: in the help box (0.52: W 31.2, its line 226 − 4 − 26 = 196 wide) the
// word of seven W is 218.4 wide. LONG: eight words of seven A; as a zone name (1.2: A 19.2)
// four words and their spaces fill the first line, 614.4 long: it starts at 608 − 614.4.
std::string sampleGxt() {
    return makeGxt({{"EMPTYQ", asciiCodes("Q Z")},
                    {"HANG", asciiCodes("Go WWWWWWW")},
                    {"LONG", asciiCodes("AAAAAAA AAAAAAA AAAAAAA AAAAAAA AAAAAAA AAAAAAA AAAAAAA AAAAAAA")},
                    {"STAR", asciiCodes("*WWWWWWWWWWWWWWWWWWWW")}});
}

class LensTexts : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(folder.file("fonts.txd"), whiteDictionary());
        writeFile(folder.file("table.txt"), tableText(textTable(), "table.txt"));
        writeFile(folder.file("american.gxt"), sampleGxt());
    }
    ScratchDir folder;
};

}  // namespace

TEST_F(LensTexts, CheckNamesTheHangingTheOverflowingAndTheCharactersWithoutGlyphs) {
    // LONG as a subtitle (0.48: A 7.68) is one line of 483.84 centred at 314: from 72.08, over the
    // radar's map (40 to 134).
    const std::string expected =
        "hangs help HANG\n"
        "radar subtitle LONG\n"
        "lines zone LONG 2\n"
        "offscreen zone LONG\n"
        "empty 81 1 bank\n"
        "zero 90 1 bank\n"
        "4 keys: 1 hangs the game, 1 has too many lines, 1 reaches off the screen, 1 covers the radar, 0 overflow the "
        "game's buffer; 1 character has no glyph, 1 has width 0\n";
    const std::string arguments = "check american.gxt --table table.txt --fonts fonts.txd --style help --style subtitle --style zone";
    ProgramRun run = runLens(folder, arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.output, expected);
    EXPECT_EQ(run.errors, "");
    run = runLens(folder, arguments + " --strict");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, expected);

    // Without the dictionary no cell is looked at.
    run = runLens(folder, "check american.gxt --table table.txt --style help --strict");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output,
              "hangs help HANG\n"
              "zero 90 1 bank\n"
              "4 keys: 1 hangs the game, 0 have too many lines, 0 reach off the screen, 0 cover the radar, 0 overflow the "
              "game's buffer; 0 characters have no glyph, 1 has width 0\n"
              "note: without --fonts, glyph cells were not looked at\n");
    // Without --style each text is checked where the game prints it: none of these keys is.
    run = runLens(folder, "check american.gxt --table table.txt --strict --all");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output,
              "unshown EMPTYQ\nunshown HANG\nunshown LONG\nunshown STAR\n"
              "4 keys: 0 hang the game, 0 have too many lines, 0 reach off the screen, 0 cover the radar, 0 overflow the "
              "game's buffer; 0 characters have no glyph, 0 have width 0; 4 not shown by the game\n"
              "note: without --fonts, glyph cells were not looked at\n");

    // Narrower W: nothing hangs, --strict passes.
    PropTable narrow = textTable();
    narrow.font[0].prop['W' - 32] = 50;  // 7 × 50 × 0.52 = 182
    writeFile(folder.file("narrow.txt"), tableText(narrow, "narrow.txt"));
    run = runLens(folder, "check american.gxt --table narrow.txt --style help --strict");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("hangs"), std::string::npos);
}

TEST_F(LensTexts, GxtListsTheKeysInFileOrderAndCountsTheCodes) {
    writeFile(folder.file("mixed.gxt"), makeGxt({{"ZED", {'H', 'i', '~', 'r', '~', 128}}, {"ALPHA", {0x402, 5, ' '}}}));
    ProgramRun run = runLens(folder, "gxt mixed.gxt");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.output, "ZED\tHi~r~\xC3\x80\nALPHA\t\\x{402}\\x{5} \n");
    run = runLens(folder, "gxt mixed.gxt --map russian");
    EXPECT_EQ(run.output, "ZED\tHi~r~\xD0\x90\nALPHA\t\\x{402}\\x{5} \n");
    run = runLens(folder, "gxt mixed.gxt --counts");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.output, "5 1\n32 1\n72 1\n105 1\n114 1\n126 2\n128 1\n1026 1\n");

    writeFile(folder.file("cut.gxt"), sampleGxt().substr(0, 70));
    run = runLens(folder, "gxt cut.gxt");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "[Error] cut.gxt: the TDAT chunk runs past the end of the file (truncated)\n");
}

TEST_F(LensTexts, LayoutPrintsTheQuadsTheBoxAndTheHang) {
    // help at (26, 28), 0.52 × 1.1: G, o and the space 8.32 each; the W line 19.8 lower.
    ProgramRun run = runLens(folder, "layout --style help --table table.txt --gxt american.gxt --key HANG --json");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    std::string ws;
    for (const char* x : {"26", "57.2", "88.4", "119.6", "150.8", "182", "213.2"}) {
        ws += std::string(ws.empty() ? "" : ",") + "{\"code\":87,\"x\":" + x + ",\"y\":47.8,\"w\":16.64,\"h\":22}";
    }
    EXPECT_EQ(run.output,
              "{\"lines\":[{\"x\":26,\"y\":28,\"glyphs\":[{\"code\":71,\"x\":26,\"y\":28,\"w\":16.64,\"h\":22},"
              "{\"code\":111,\"x\":34.32,\"y\":28,\"w\":16.64,\"h\":22},{\"code\":32,\"x\":42.64,\"y\":28,\"w\":16.64,\"h\":22}]},"
              "{\"x\":26,\"y\":47.8,\"glyphs\":[" + ws + "]}],\"box\":[22,28,222,71.6],\"hangs\":true}\n");
    run = runLens(folder, "layout --style help --table table.txt --text \"Go WWWWWWW\"");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.output,
              "line 1 at 26, 28, length 24.96: Go \n"
              "line 2 at 26, 47.8, length 218.4: WWWWWWW\n"
              "box 22, 28 to 222, 71.6\n"
              "hangs: the game would hang counting its lines\n");

    // A Russian text through the Russian map, whatever the program's code page; --json may come first.
    run = runLens(folder, "layout --json --style plain --table table.txt --map russian --text \"\xD0\x9F\xD1\x80\xD0\xB8\"");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(run.output.find("{\"code\":143,\"x\":8,\"y\":8,\"w\":32,\"h\":20},{\"code\":176,\"x\":24,"), std::string::npos)
        << run.output;
    run = runLens(folder, "layout --style plain --table table.txt --map russian --text \"\xD0\x9F\xD1\x80\xD0\xB8\"");
    EXPECT_EQ(run.output, "line 1 at 8, 8, length 48: \xD0\x9F\xD1\x80\xD0\xB8\nhangs: no\n");

    // A style file from a built-in one.
    writeFile(folder.file("wide.style"), "base help\nwrapX 400 -4px\n");
    run = runLens(folder, "layout --style wide.style --table table.txt --gxt american.gxt --key HANG --json");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(run.output.find("\"box\":[22,28,396,51.8],\"hangs\":false"), std::string::npos) << run.output;

    for (const char* bad : {"layout --table table.txt --text A", "layout --style help --table table.txt",
                            "layout --style help --table table.txt --gxt american.gxt",
                            "layout --style help --table table.txt --text A --gxt american.gxt --key HANG"}) {
        run = runLens(folder, bad);
        EXPECT_EQ(run.exitStatus, 2) << bad;
        EXPECT_EQ(run.errors.rfind("[Error] ", 0), 0u) << bad << ": " << run.errors;
    }
    run = runLens(folder, "layout --style help --table table.txt --gxt american.gxt --key NOPE");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, "[Error] american.gxt: has no key NOPE (Glyphlens gxt american.gxt lists its keys)\n");
    run = runLens(folder, "layout --style comic --table table.txt --text A");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, "[Error] --style: comic: no built-in style of that name, and as a style file: not found\n");
}

TEST_F(LensTexts, ThePreviewDrawsTheStyleOnTheGamesScreen) {
    // The help box over a white ground: its black at alpha 202 leaves (255 × 53 + 127) / 255 = 53;
    // a glyph's white cell in 175 at alpha 225 over the box: (175 × 225 + 53 × 30 + 127) / 255 = 161.
    // Go and six W (187.2) take two lines, as HANG does, and fit.
    ProgramRun run = runLens(folder, "preview fonts.txd table.txt --style help --text \"Go WWWWWW\" "
                                     "--screen 1280x896 --ground 255,255,255 --out help.png");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.output, "wrote help.png\n");
    Image image = readPng(folder.file("help.png"));
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 896);
    // Twice the design space, a px half a unit: the box from 2 × (26 − 2) = 48 to 2 × (226 − 2) = 448,
    // from 56 to 2 × (28 + 2 × 19.8 + 2) = 139.2; the W line's quads reach 2 × (47.8 + 22) = 139.6.
    EXPECT_EQ(image.at(47, 60), (std::vector<unsigned>{255, 255, 255, 255}));
    EXPECT_EQ(image.at(48, 60), (std::vector<unsigned>{53, 53, 53, 255}));
    EXPECT_EQ(image.at(447, 60), (std::vector<unsigned>{53, 53, 53, 255}));
    EXPECT_EQ(image.at(448, 60), (std::vector<unsigned>{255, 255, 255, 255}));
    EXPECT_EQ(image.at(60, 70), (std::vector<unsigned>{161, 161, 161, 255}));  // G, from 52 to 85.28; the first W too
    EXPECT_EQ(image.at(60, 138), (std::vector<unsigned>{161, 161, 161, 255}));
    // Below the box, a W over the white ground: (175 × 225 + 255 × 30 + 127) / 255 = 184.
    EXPECT_EQ(image.at(60, 139), (std::vector<unsigned>{184, 184, 184, 255}));
    EXPECT_EQ(image.at(60, 140), (std::vector<unsigned>{255, 255, 255, 255}));

    // HANG's seven W hang the game: it is drawn up to the line it hangs on, without its box.
    run = runLens(folder, "preview fonts.txd table.txt --style help --gxt american.gxt --key HANG "
                          "--screen 1280x896 --ground 255,255,255 --out hang.png");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.output, "wrote hang.png\nhangs: the game would hang counting this text's lines; drawn up to where it stops\n");
    const Image hang = readPng(folder.file("hang.png"));
    EXPECT_EQ(hang.at(60, 70), (std::vector<unsigned>{184, 184, 184, 255}));  // G over the white ground
    EXPECT_EQ(hang.at(48, 60), (std::vector<unsigned>{255, 255, 255, 255}));   // no box
    EXPECT_EQ(hang.at(60, 120), (std::vector<unsigned>{255, 255, 255, 255}));  // no W line

    // The default screen is 640 × 480, the ground a dark grey-blue; a picture ground is stretched.
    run = runLens(folder, "preview fonts.txd table.txt --style zone --text Zone --out zone.png");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    image = readPng(folder.file("zone.png"));
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    EXPECT_EQ(image.at(5, 5), (std::vector<unsigned>{38, 44, 60, 255}));
    run = runLens(folder, "preview fonts.txd table.txt --style zone --text Zone --screen 640x448 --ground help.png --out on-help.png");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    image = readPng(folder.file("on-help.png"));
    EXPECT_EQ(image.at(21, 30), (std::vector<unsigned>{255, 255, 255, 255}));  // help.png's 42 and 43
    EXPECT_EQ(image.at(25, 30), (std::vector<unsigned>{53, 53, 53, 255}));     // its 50 and 51: the box

    // Failures leave no picture.
    for (const char* bad : {"--style help --gxt american.gxt --key NOPE", "--style help --ground nothing.png",
                            "--style help --screen 100000x2", "--style help --font bank"}) {
        run = runLens(folder, std::string("preview fonts.txd table.txt ") + bad + " --out bad.png");
        EXPECT_NE(run.exitStatus, 0) << bad;
        EXPECT_EQ(run.errors.rfind("[Error] ", 0), 0u) << bad << ": " << run.errors;
        EXPECT_FALSE(fs::exists(folder.file("bad.png"))) << bad;
    }
}

namespace {

// A small American text file with one text for each of the rules of where and how the game
// prints its texts (uniform widths 16: the help box's line of 196 holds 23 characters at 0.52).
std::string printedGxt() {
    // Sorted by key, as the game's own files are.
    std::vector<GxtSample> entries = {
        // A help text whose key names are short once in: NUM+ or CAPS.
        {"EBAL_1", asciiCodes("Press ~k~~TOGGLE_SUBMISSIONS~ to start")},
        {"AMMU", asciiCodes("Buy ammunition here")},          // help: its longest word 10 characters
        {"CULREC", asciiCodes("CULLINGRECORDSDEBUGSTRING")},  // a debug string no use names
        {"HELP15", asciiCodes("MOUSEAIMINGHELPWHICHTHEPCNEVERSHOWS")},  // help the PC's controls skip
        {"M_PASS", asciiCodes("$~1~")},
        {"WIN_INIT", {1050, 1100, ' ', 1200}},  // a Windows message box's text
        {"FEC_PLS", asciiCodes("NUM+")},
        {"FEC_CLK", asciiCodes("CAPS")},
        {"FEC_ORR", asciiCodes("or")},
    };
    std::sort(entries.begin(), entries.end(), [](const GxtSample& a, const GxtSample& b) { return a.key < b.key; });
    return makeGxt(entries);
}

std::string summaryOf(int hangs, int unshown) {
    return "9 keys: " + std::to_string(hangs) + (hangs == 1 ? " hangs" : " hang") +
           " the game, 0 have too many lines, 0 reach off the screen, 0 cover the radar, 0 overflow the game's buffer; "
           "0 characters have no glyph, 0 have width 0; " +
           std::to_string(unshown) + " not shown by the game; 1 shown only in Windows' message boxes, not checked\n";
}

}  // namespace

TEST_F(LensTexts, CheckLooksAtEachTextAsTheGamePrintsItWhereItPrintsIt) {
    writeFile(folder.file("american.gxt"), printedGxt());
    writeFile(folder.file("game.txt"), tableText(testsamples::uniformTable(16), "game.txt"));
    PropTable wide = testsamples::uniformTable(16);
    for (std::uint16_t& width : wide.font[0].prop) width = 48;
    wide.font[0].unprop = 48;
    writeFile(folder.file("wide.txt"), tableText(wide, "wide.txt"));
    const std::string note = "note: without --fonts, glyph cells were not looked at\n";

    // With the game's widths nothing hangs where the game shows it.
    ProgramRun run = runLens(folder, "check american.gxt --table game.txt --strict");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.output, summaryOf(0, 2) + note);
    run = runLens(folder, "check american.gxt --table game.txt --all");
    EXPECT_EQ(run.output, "unshown CULREC\nunshown HELP15\n" + summaryOf(0, 2) + note);
    // BANK's widths three times over (24.96 a character in the help box): only ammunition (249.6)
    // no longer fits; EBAL_1's words are at most five characters once its key names are in.
    run = runLens(folder, "check american.gxt --table wide.txt --strict");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, "hangs help AMMU use help\n" + summaryOf(1, 2) + note);

    // --style keeps every text in that style, printed as its own command prints it.
    run = runLens(folder, "check american.gxt --table game.txt --style help");
    EXPECT_EQ(run.output,
              "hangs help CULREC\nhangs help HELP15\n"
              "9 keys: 2 hang the game, 0 have too many lines, 0 reach off the screen, 0 cover the radar, 0 overflow the "
              "game's buffer; 0 characters have no glyph, 0 have width 0; 1 shown only in Windows' message boxes, not "
              "checked\n" + note);

    // A mod's own uses: CULREC in the help box hangs it.
    writeFile(folder.file("mod.uses"), "# a mod's script\nCULREC help subtitle\n");
    run = runLens(folder, "check american.gxt --table game.txt --uses mod.uses");
    EXPECT_EQ(run.output.substr(0, run.output.find('\n') + 1), "hangs help CULREC use help\n");
    writeFile(folder.file("bad.uses"), "CULREC help\nAMMU shout\n");
    run = runLens(folder, "check american.gxt --table game.txt --uses bad.uses");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, "[Error] bad.uses: line 2: not a use: shout (see the README's uses files)\n");
    run = runLens(folder, "check american.gxt --table game.txt --number 12x");
    EXPECT_EQ(run.exitStatus, 2);

    // The texts as printed: key names, numbers; the rest as stored.
    run = runLens(folder, "gxt american.gxt --printed");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(run.output.find("EBAL_1\tPress NUM+ or CAPS to start\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("M_PASS\t$-1\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("CULREC\tCULLINGRECORDSDEBUGSTRING\n"), std::string::npos) << run.output;
    run = runLens(folder, "gxt american.gxt --printed --number -1500");
    EXPECT_NE(run.output.find("M_PASS\t$-1500\n"), std::string::npos) << run.output;
    run = runLens(folder, "layout --style help --table game.txt --gxt american.gxt --key EBAL_1");
    // 22 characters (183.04) and the 5 of start: 224.64 > 196.
    EXPECT_EQ(run.output,
              "line 1 at 26, 28, length 183.04: Press NUM+ or CAPS to \nline 2 at 26, 47.8, length 41.6: start\n"
              "box 22, 28 to 222, 71.6\nhangs: no\n");
}

TEST_F(LensTexts, ALongSubtitleCoversTheRadar) {
    // Subtitles at 0.48 (7.68 a character) centred at 314. Ten words of five and their nine
    // spaces, 59 characters: 453.12, from 87.44, over the map (to 134); seven and six spaces,
    // 41: 314.88, from 156.56.
    std::string ten, seven;
    for (int i = 0; i < 10; ++i) ten += std::string(i > 0 ? " " : "") + "AAAAA";
    for (int i = 0; i < 7; ++i) seven += std::string(i > 0 ? " " : "") + "AAAAA";
    writeFile(folder.file("american.gxt"), makeGxt({{"AMMU_A", asciiCodes(ten)}, {"AMMU_B", asciiCodes(seven)}}));
    writeFile(folder.file("game.txt"), tableText(testsamples::uniformTable(16), "game.txt"));
    const ProgramRun run = runLens(folder, "check american.gxt --table game.txt --strict");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.output,
              "radar subtitle AMMU_A use subtitle\n"
              "2 keys: 0 hang the game, 0 have too many lines, 0 reach off the screen, 1 covers the radar, 0 overflow the "
              "game's buffer; 0 characters have no glyph, 0 have width 0; 0 not shown by the game\n"
              "note: without --fonts, glyph cells were not looked at\n");
}
