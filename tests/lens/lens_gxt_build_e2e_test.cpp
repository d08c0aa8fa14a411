// Glyphlens gxt --out and gxt-build as a translator runs them: the game's
// text file out as lines of UTF-8 and built back byte for byte, the bad
// lines refused by number with no file left, files replaced only when asked
// (kept as .bak), and a text that would hang the game refused. GLYPHLENS_PROGRAM
// runs the Windows build.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor_run.h"
#include "gxt_builder.h"
#include "table_samples.h"

using namespace testsupport;
using testsamples::tableText;
namespace fs = std::filesystem;

namespace {

ProgramRun runLens(const ScratchDir& folder, const std::string& arguments) {
    return runProgram(folder, programCommand("GLYPHLENS_PROGRAM", GLYPH_NATIVE_LENS) + " " + arguments);
}

std::vector<std::string> filesIn(const ScratchDir& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The Polish release's codes: Ś 128, Ł 130, Ż 137, and each small letter 23 on.
const std::vector<std::uint16_t> kDead = {'J', 'E', 'S', 'T', 'E', 128, ' ', 'M', 'A', 'R', 'T', 'W', 'Y'};
const std::vector<std::uint16_t> kIfYou = {'J', 'e', 160, 'e', 'l', 'i', ' ', 'b', 157, 'd', 'z', 'i', 'e', 's', 'z'};

// The same lines the release's encoding as a map file gives.
const char kPolishMapFile[] =
    "128 U+015A\n129 U+0179\n130 U+0141\n131 U+0104\n133 U+0106\n134 U+0118\n135 U+0143\n136 U+00D3\n137 U+017B\n"
    "151 U+015B\n152 U+017A\n153 U+0142\n154 U+0105\n156 U+0107\n157 U+0119\n158 U+0144\n159 U+00F3\n160 U+017C\n";

}  // namespace

TEST(LensGxtBuild, TheTextsGoOutAsUtf8AndComeBackAsTheSameBytes) {
    ScratchDir folder;
    writeFile(folder.file("polish.map"), kPolishMapFile);
    const struct {
        const char* title;
        std::vector<GxtSample> entries;
        std::vector<std::size_t> textOrder;
        const char* map;
        const char* lines;  // what gxt --out writes
        const char* warning;
    } cases[] = {
        {"Polish, texts in key order", {{"DEAD", kDead}, {"IFYOU", kIfYou}}, {0, 1}, "polish",
         u8"DEAD\tJESTE\u015A MARTWY\nIFYOU\tJe\u017Celi b\u0119dziesz\n", ""},
        {"Polish map file, texts grouped otherwise, the game's Ó escaped", {{"A1", {136, 159, 143, 166}}, {"DEAD", kDead}, {"Z9", {'~', 'r', '~'}}},
         {2, 0, 1}, "polish.map", u8"Z9\t~r~\nA1\t\u00D3\u00F3\\x{8F}\\x{A6}\nDEAD\tJESTE\u015A MARTWY\n",
         "warning: the texts use codes the map gives no character (written \\x{HEX}): 143 (1 time) 166 (1 time)\n"},
        {"Russian, 16-bit codes", {{"HI", {143, 176, 168, 162, 165, 178}}, {"WIDE", {0x402, 0xFFFF, 7, 'x'}}}, {1, 0}, "russian",
         u8"WIDE\t\\x{402}\\x{FFFF}\\x{7}x\nHI\t\u041F\u0440\u0438\u0432\u0435\u0442\n", ""},
        {"The game's own", {{"CO_ALL", {'C', 'o', 135, ' ', '\\', 'x'}}, {"EMPTY", {}}}, {1, 0}, "game",
         u8"EMPTY\t\nCO_ALL\tCo\u00C9 \\x{5C}x\n", ""},
    };
    for (const auto& c : cases) {
        const std::string original = makeGxt(c.entries, c.textOrder);
        writeFile(folder.file("original.gxt"), original);
        fs::remove(folder.file("texts.txt"));
        fs::remove(folder.file("built.gxt"));
        ProgramRun run = runLens(folder, std::string("gxt original.gxt --map ") + c.map + " --out texts.txt");
        ASSERT_EQ(run.exitStatus, 0) << c.title << ": " << run.errors;
        EXPECT_EQ(run.errors, c.warning) << c.title;
        EXPECT_EQ(readFile(folder.file("texts.txt")), c.lines) << c.title;
        run = runLens(folder, std::string("gxt-build texts.txt --map ") + c.map + " --out built.gxt");
        ASSERT_EQ(run.exitStatus, 0) << c.title << ": " << run.errors;
        EXPECT_EQ(readFile(folder.file("built.gxt")), original) << c.title;
        // Printed, the same lines.
        run = runLens(folder, std::string("gxt original.gxt --map ") + c.map);
        EXPECT_EQ(run.output, c.lines) << c.title;
    }
}

TEST(LensGxtBuild, TheLargestFileTheGameReadsIsBuiltAndOneByteMoreIsNot) {
    ScratchDir folder;
    // Two entries: 16 + 24 bytes of chunks and keys, each text 2 bytes a code and its 0.
    const std::size_t codes = (262144 - 16 - 24) / 2 - 2;
    std::vector<GxtSample> entries = {{"BIG", std::vector<std::uint16_t>(codes - 1, 'A')}, {"SMALL", asciiCodes("z")}};
    const std::string largest = makeGxt(entries, {1, 0});
    ASSERT_EQ(largest.size(), 262144u);
    writeFile(folder.file("largest.gxt"), largest);
    ProgramRun run = runLens(folder, "gxt largest.gxt --out texts.txt");
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    run = runLens(folder, "gxt-build texts.txt --out built.gxt");
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.output, "wrote built.gxt: 2 texts, 262144 bytes\n");
    EXPECT_EQ(readFile(folder.file("built.gxt")), largest);

    writeFile(folder.file("over.txt"), readFile(folder.file("texts.txt")) + "ZZ\t\n");
    run = runLens(folder, "gxt-build over.txt --out over.gxt");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, "[Error] over.gxt: the text file would be 262158 bytes, 14 bytes over the 262144 (256 KiB) "
                          "the game reads: shorten the texts; nothing is written\n");
    EXPECT_FALSE(fs::exists(folder.file("over.gxt")));
}

TEST(LensGxtBuild, KeysOutOfOrderAreSaidAndTheBuiltFileHasThemSorted) {
    ScratchDir folder;
    writeFile(folder.file("unsorted.gxt"), makeGxt({{"ZED", asciiCodes("z")}, {"ALPHA", asciiCodes("a")}, {"ALPHA", asciiCodes("b")}}));
    ProgramRun run = runLens(folder, "gxt unsorted.gxt --out texts.txt");
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.errors, "warning: the game may not find these keys (it looks them up by halves, in ASCII):\n"
                          "unsorted ALPHA after ZED\nduplicate ALPHA\n");
    EXPECT_EQ(readFile(folder.file("texts.txt")), "ZED\tz\nALPHA\ta\nALPHA\tb\n");
    run = runLens(folder, "gxt-build texts.txt --out built.gxt");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, "[Error] texts.txt: line 3: the key ALPHA was given on line 2\n");
    writeFile(folder.file("texts.txt"), "ZED\tz\nALPHA\ta\n");
    run = runLens(folder, "gxt-build texts.txt --out built.gxt");
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(readFile(folder.file("built.gxt")), makeGxt({{"ALPHA", asciiCodes("a")}, {"ZED", asciiCodes("z")}}, {1, 0}));

    // A key of bytes past ASCII: printed as its bytes, and said.
    writeFile(folder.file("accented.gxt"), makeGxt({{"A", asciiCodes("a")}, {"\xE9t\xE9", asciiCodes("e")}}));
    run = runLens(folder, "gxt accented.gxt");
    EXPECT_EQ(run.output, "A\ta\n\\x{E9}t\\x{E9}\te\n");
    EXPECT_NE(run.errors.find("not-ascii \\x{E9}t\\x{E9}\n"), std::string::npos) << run.errors;
}

TEST(LensGxtBuild, ABadLineIsNamedByItsNumberAndNoFileIsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"OK\tfine\nBAD KEY\tx\n", "line 2: the key \"BAD\\x{20}KEY\" is not 1 to 7 of A-Z, 0-9 and _"},
        {"EIGHTKEY\tx\n", "line 1: the key \"EIGHTKEY\" is not 1 to 7 of A-Z, 0-9 and _"},
        {"A\tx\nB\ty\nA\tz\n", "line 3: the key A was given on line 1"},
        {"A\tx\nB\t\xE2\x82\xAC\n", "line 2: \"\xE2\x82\xAC\" (U+20AC) has no code in the map: write it \\x{HEX}, or map it"},
        {"A\tx\n\nno tab\n", "line 3: no tab between the key and its text"},
        {"A\t\xFF\xFE\n", "line 1: holds bytes that are no UTF-8"},
    };
    for (const auto& c : cases) {
        ScratchDir folder;
        writeFile(folder.file("texts.txt"), c.first);
        const ProgramRun run = runLens(folder, "gxt-build texts.txt --out built.gxt --map polish");
        EXPECT_EQ(run.exitStatus, 1) << c.first;
        EXPECT_EQ(run.errors, std::string("[Error] texts.txt: ") + c.second + "\n");
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{"texts.txt"}) << c.first;
    }
}

TEST(LensGxtBuild, AnExistingFileIsReplacedOnlyWhenAskedAndKeptAsBak) {
    ScratchDir folder;
    writeFile(folder.file("texts.txt"), "A\tnew\n");
    writeFile(folder.file("american.gxt"), "old bytes");
    ProgramRun run = runLens(folder, "gxt-build texts.txt --out american.gxt");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, "[Error] american.gxt: exists already: nothing is written (--replace replaces it, keeping it "
                          "as american.gxt.bak)\n");
    EXPECT_EQ(readFile(folder.file("american.gxt")), "old bytes");
    run = runLens(folder, "gxt-build texts.txt --out american.gxt --replace");
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(readFile(folder.file("american.gxt")), makeGxt({{"A", asciiCodes("new")}}));
    EXPECT_EQ(readFile(folder.file("american.gxt.bak")), "old bytes");
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"american.gxt", "american.gxt.bak", "texts.txt"}));

    // The same for the lines.
    run = runLens(folder, "gxt american.gxt --out texts.txt");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(readFile(folder.file("texts.txt")), "A\tnew\n");
    writeFile(folder.file("texts.txt"), "edited by hand\n");
    run = runLens(folder, "gxt american.gxt --out texts.txt --replace");
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(readFile(folder.file("texts.txt")), "A\tnew\n");
    EXPECT_EQ(readFile(folder.file("texts.txt.bak")), "edited by hand\n");
    // Never over an input.
    run = runLens(folder, "gxt-build texts.txt --out texts.txt --replace");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(readFile(folder.file("texts.txt")), "A\tnew\n");
}

TEST(LensGxtBuild, ATextThatWouldHangTheGameIsNotWrittenUnlessForced) {
    ScratchDir folder;
    PropTable table = testsamples::uniformTable(16);
    table.font[0].prop['W' - 32] = 60;  // help box: seven W are 218.4 wide, the line 196
    writeFile(folder.file("table.txt"), tableText(table, "table.txt"));
    writeFile(folder.file("texts.txt"), "HANG\tGo WWWWWWW\nOK\tGo\n");
    ProgramRun run = runLens(folder, "gxt-build texts.txt --out american.gxt --check --table table.txt --style help");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, "hangs help HANG\n2 keys: 1 hangs the game, 0 have too many lines, 0 reach off the screen, 0 cover the "
                          "radar, 0 overflow the game's buffer; 0 characters have no glyph, 0 have width 0\n");
    EXPECT_EQ(run.errors, "[Error] american.gxt: not written: a text would hang the game (--force writes it all the same)\n");
    EXPECT_FALSE(fs::exists(folder.file("american.gxt")));
    run = runLens(folder, "gxt-build texts.txt --out american.gxt --check --table table.txt --style help --force");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_TRUE(fs::exists(folder.file("american.gxt")));
    // Nothing hangs: written.
    writeFile(folder.file("texts.txt"), "OK\tGo\n");
    run = runLens(folder, "gxt-build texts.txt --out fine.gxt --check --table table.txt");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(readFile(folder.file("fine.gxt")), makeGxt({{"OK", asciiCodes("Go")}}));
    // --check needs the table.
    EXPECT_EQ(runLens(folder, "gxt-build texts.txt --out x.gxt --check").exitStatus, 2);
}
