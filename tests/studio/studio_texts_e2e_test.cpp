// Glyphstudio on the game's texts over HTTP, as the page uses it: the
// folder's GXT files, their layout, their check and their preview on the
// game's screen, each compared with what Glyphlens makes of the same files.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <boost/json/src.hpp>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor_run.h"
#include "gxt_builder.h"
#include "png_image.h"
#include "studio_client.h"
#include "studio_fixture.h"
#include "table_samples.h"
#include "txd_builder.h"

using namespace testsupport;
using testsamples::tableText;
namespace fs = std::filesystem;
namespace json = boost::json;

namespace {

// Every width 16; BANK's W wide enough that seven of them overflow the help
// box's line (7 × 60 × 0.52 = 218.4 > 226 − 4 − 26), and its Z 0.
PropTable textTable(std::uint16_t w = 60) {
    PropTable table = testsamples::uniformTable(16);
    // The prop array is indexed by code minus 32, so W (87) is entry 55 and Z (90) is entry 58.
    table.font[0].prop['W' - 32] = w;
    table.font[0].prop['Z' - 32] = 0;
    return table;
}

// Sorted keys: a hanging word, a sentence that wraps, a used Z of width 0,
// a used Q with an empty cell, and a code the game's font has no slot for.
std::string sampleGxt() {
    // Keys and codes here are what the later expectations count on: three keys, and one use each
    // of Z, Q and 0x402 (1026). Adding a capital Z or Q to SENT would change the counts the check
    // test looks for.
    return makeGxt({{"HANG", asciiCodes("Go WWWWWWW")},
                    {"SENT", asciiCodes("Drive to the marked spot on the map before the time runs out.")},
                    {"WIDE", {'Z', ' ', 'Q', 0x402}}});
}


// Prepares a folder with fonts, a width table and one text file, but does not start the server, so
// that a test can add its own files before it calls start(). The helpers send a request and hand
// back the answer, with askBoth() also running Glyphlens on the same question.
class StudioTexts : public StudioTest {
protected:
    void SetUp() override {
        fs::create_directory(folder_.file("models"));
        // Every cell drawn but BANK's Q.
        writeFile(folder_.file("models/fonts.txd"), whiteFontsTxd('Q' - 32));
        // Glyphlens reads its widths from this file while the server gets them in the request from
        // fontsJson(textTable()). Both must come from the same table, or the comparisons would
        // fail for the widths alone.
        writeFile(folder_.file("table.txt"), tableText(textTable(), "table.txt"));
        fs::create_directory(folder_.file("Text"));
        writeFile(folder_.file("Text/american.gxt"), sampleGxt());
    }
    // A POST whose answer must be 200 JSON.
    json::value post(const std::string& target, const std::string& body) {
        const HttpAnswer answer = request("POST", target, body);
        // These are EXPECT and not ASSERT because an ASSERT returns without a value, which a
        // function with a result cannot do. The test goes on after a failure here.
        EXPECT_EQ(answer.status, 200) << target << ": " << answer.body;
        // With an error code the parser reports bad JSON instead of throwing, and the value is
        // then null.
        boost::system::error_code error;
        json::value value = json::parse(answer.body, error);
        EXPECT_FALSE(error) << answer.body;
        return value;
    }

    // Glyphlens run with lensArguments, then Glyphstudio asked for the same
    // at route with the fonts and members; both must succeed.
    HttpAnswer askBoth(const std::string& lensArguments, const std::string& route, const std::string& members,
                       std::string& lensOutput) {
        const ProgramRun lens = runLens(folder_, lensArguments);
        EXPECT_EQ(lens.exitStatus, 0) << lensArguments << ": " << lens.errors;
        lensOutput = lens.output;
        // The members are pasted in after the fonts, so they come as bare "name":value pairs with
        // commas between them but no braces and no leading comma.
        const HttpAnswer answer = request("POST", route, "{\"fonts\":" + fontsJson(textTable()) + "," + members + "}");
        EXPECT_EQ(answer.status, 200) << members << ": " << answer.body;
        return answer;
    }

};

// The check's answer in the lines Glyphlens check prints, without its summary:
// the texts' findings, then the codes of font.
std::string checkLines(const json::value& answer, const char* font) {
    std::string lines;
    for (const json::value& finding : answer.at("texts").as_array()) {
        const std::string kind(finding.at("kind").as_string());
        std::string line = kind + " " + std::string(finding.at("style").as_string()) + " " + std::string(finding.at("key").as_string());
        if (kind == "lines") line += " " + std::to_string(finding.at("lines").as_int64());
        if (!finding.at("use").as_string().empty()) line += " use " + std::string(finding.at("use").as_string());
        EXPECT_EQ(finding.at("line").as_string(), line);
        lines += line + "\n";
    }
    for (const json::value& code : answer.at("codes").as_array()) {
        if (code.at("font").as_string() != font) continue;
        lines += std::string(code.at("kind").as_string()) + " " + std::to_string(code.at("code").as_int64()) + " " +
                 std::to_string(code.at("count").as_int64()) + " " + font + "\n";
    }
    return lines;
}

std::string withoutLastLine(const std::string& text) {
    // The search starts at the character before the final line end, so it finds the end of the
    // line before. For "a\nb\n" it starts at index 2, finds index 1 and keeps "a\n"; a text of a
    // single line gives an empty string.
    const std::size_t end = text.rfind('\n', text.size() - 2);
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

}  // namespace

TEST_F(StudioTexts, TextFilesAreListedFromTheFolderAndItsTextFolderAndNoOtherIsRead) {
    writeFile(folder_.file("main.gxt"), makeGxt({{"ALPHA", {0x402, 5, ' '}}, {"ZED", {'H', 'i', 128}}}));
    writeFile(folder_.file("broken.gxt"), sampleGxt().substr(0, 30));
    writeFile(folder_.file("Text/notes.txt"), "not a text file");
    fs::create_directory(folder_.file("Text/deeper"));
    writeFile(folder_.file("Text/deeper/french.gxt"), sampleGxt());
    fs::create_directory(folder_.file("other"));
    writeFile(folder_.file("other/german.gxt"), sampleGxt());
    fs::create_directory(folder_.file("folder.gxt"));
    start();

    const HttpAnswer folder = request("GET", "/api/folder");
    ASSERT_EQ(folder.status, 200);
    const json::value listing = json::parse(folder.body);
    EXPECT_EQ(json::serialize(listing.at("texts")), "[\"Text/american.gxt\",\"broken.gxt\",\"main.gxt\"]");
    EXPECT_EQ(json::serialize(listing.at("styles").at(0)), "{\"name\":\"help\",\"font\":\"bank\"}");
    EXPECT_EQ(listing.at("styles").as_array().size(), 18u);

    // Keys in file order, 16-bit codes as they are, every code counted.
    const HttpAnswer main = request("GET", "/api/gxt?file=main.gxt");
    ASSERT_EQ(main.status, 200) << main.body;
    json::object answer = json::parse(main.body).as_object();
    // The stamp of the bytes read: their size, then their hash.
    EXPECT_EQ(std::string(answer.at("stamp").as_string()).rfind("56-", 0), 0u) << main.body;
    answer.erase("stamp");
    EXPECT_EQ(answer, json::parse(
              "{\"file\":\"main.gxt\",\"entries\":[{\"key\":\"ALPHA\",\"codes\":[1026,5,32],\"offset\":0,\"uses\":[]},"
              "{\"key\":\"ZED\",\"codes\":[72,105,128],\"offset\":8,\"uses\":[]}],\"unseen\":0,\"keys\":[],"
              "\"counts\":[[5,1],[32,1],[72,1],[105,1],[128,1],[1026,1]]}").as_object());
    EXPECT_EQ(request("GET", "/api/gxt?file=Text%2Famerican.gxt").status, 200);

    const struct {
        const char* query;
        int status;
    } refused[] = {
        {"?file=../main.gxt", 404},           {"?file=Text/../main.gxt", 404}, {"?file=Text/deeper/french.gxt", 404},
        {"?file=other/german.gxt", 404},      {"?file=MAIN.GXT", 404},         {"?file=Text/notes.txt", 404},
        {"?file=folder.gxt", 404},            {"?file=/etc/passwd", 404},      {"?file=broken.gxt", 400},
        {"", 400},
    };
    for (const auto& refusal : refused) {
        const HttpAnswer answer = request("GET", std::string("/api/gxt") + refusal.query);
        EXPECT_EQ(answer.status, refusal.status) << refusal.query << ": " << answer.body;
        EXPECT_EQ(answer.body.rfind("{\"error\":\"", 0), 0u) << refusal.query;
    }
}

TEST_F(StudioTexts, EntriesPastWhatTheGameReadsAreCountedAsUnseen) {
    // 300 texts of 500 codes: 300 KB of TDAT, past the 256 KiB the game reads.
    std::vector<GxtSample> entries;
    for (int i = 0; i < 300; ++i) {
        char key[8];
        // Padding to three digits keeps the keys sorted in the order they are added: K002 comes
        // before K010.
        std::snprintf(key, sizeof key, "K%03d", i);
        entries.push_back(GxtSample{key, std::vector<std::uint16_t>(500, 'A')});
    }
    writeFile(folder_.file("big.gxt"), makeGxt(entries));
    const ProgramRun lens = runLens(folder_, "gxt big.gxt");
    ASSERT_EQ(lens.exitStatus, 0) << lens.errors;
    long unseen = 0;
    // The expected number is taken from the warning Glyphlens writes to standard error while still
    // exiting with 0, so no count has to be worked out by hand.
    ASSERT_EQ(std::sscanf(lens.errors.c_str(), "warning: %ld entries", &unseen), 1) << lens.errors;
    start();

    const HttpAnswer answer = request("GET", "/api/gxt?file=big.gxt");
    ASSERT_EQ(answer.status, 200);
    const json::value read = json::parse(answer.body);
    // Without this, two programs that both dropped nothing would agree on 0 and the test would
    // pass without having reached the limit.
    EXPECT_GT(unseen, 0);
    EXPECT_EQ(read.at("unseen").as_int64(), unseen);
    EXPECT_EQ(static_cast<long>(read.at("entries").as_array().size()), 300 - unseen);
}

// A crafted file of 10,000 keys on one text of 30,000 codes (240 KB, all of
// it read by the game): the text is sent once and the others name it, and
// the check is Glyphlens's, each key with its findings.
TEST_F(StudioTexts, KeysSharingOneTextAreSentOnceAndCheckedLikeGlyphlens) {
    std::vector<std::uint16_t> data = asciiCodes(std::string(30000, 'W'));
    data.push_back(0);
    std::vector<GxtKeyAt> keys;
    // Sorted as the game's own files are: K0000 to K9999.
    for (int i = 0; i < 10000; ++i) {
        const std::string number = std::to_string(i);
        keys.push_back({"K" + std::string(4 - number.size(), '0') + number, 0});
    }
    writeFile(folder_.file("shared.gxt"), makeGxtAt(keys, data));
    writeFile(folder_.file("now.txt"), tableText(textTable(), "now.txt"));
    start();
    const HttpAnswer answer = request("GET", "/api/gxt?file=shared.gxt");
    ASSERT_EQ(answer.status, 200);
    EXPECT_LT(answer.body.size(), 1000000u) << "the text once, not 10,000 times";
    const json::value read = json::parse(answer.body);
    const json::array& entries = read.at("entries").as_array();
    ASSERT_EQ(entries.size(), 10000u);
    EXPECT_EQ(entries[0].at("codes").as_array().size(), 30000u);
    EXPECT_EQ(json::serialize(entries[9999]), "{\"key\":\"K9999\",\"offset\":0,\"uses\":[],\"sameAs\":0}");
    EXPECT_EQ(json::serialize(read.at("counts")), "[[87,300000000]]");

    // Every key in the help box and the subtitles, as no use names them.
    const ProgramRun lens = runLens(folder_, "check shared.gxt --table now.txt --style help --style subtitle");
    ASSERT_EQ(lens.exitStatus, 0) << lens.errors;
    const json::value check = post("/api/check", "{\"fonts\":" + fontsJson(textTable()) +
                                                     ",\"gxt\":\"shared.gxt\",\"styles\":[\"help\",\"subtitle\"]}");
    EXPECT_EQ(check.at("keys").as_int64(), 10000);
    EXPECT_EQ(checkLines(check, "bank"), withoutLastLine(withoutLastLine(lens.output)));
    EXPECT_NE(lens.output.find("hangs help K9999\n"), std::string::npos);
}

TEST_F(StudioTexts, TheLayoutIsWhatGlyphlensLayoutPrints) {
    writeFile(folder_.file("wide.style"), "# the help box, wider and larger\nbase help\nscale 0.6 1.2\nwrapX 400\n");
    start();
    const std::string fonts = fontsJson(textTable());
    // Each case asks one question twice, as JSON members and as shell options, and the two must be
    // changed together. The printf octal bytes are the UTF-8 of the JSON escapes: \303\204 is
    // U+00C4 and \320\226 is U+0416.
    const struct {
        const char* body;
        const char* lens;
    } cases[] = {
        {"\"style\":\"help\",\"gxt\":\"Text/american.gxt\",\"key\":\"HANG\"", "--style help --gxt Text/american.gxt --key HANG"},
        {"\"style\":\"subtitle\",\"gxt\":\"Text/american.gxt\",\"key\":\"SENT\"",
         "--style subtitle --gxt Text/american.gxt --key SENT"},
        {"\"style\":\"pager\",\"text\":\"Hi \\u00c4\\nzwei\"", "--style pager --text \"$(printf 'Hi \\303\\204\\nzwei')\""},
        {"\"style\":\"zone\",\"text\":\"\\u0416A\",\"map\":\"russian\"",
         "--style zone --text \"$(printf '\\320\\226A')\" --map russian"},
        {"\"style\":\"wide.style\",\"gxt\":\"Text/american.gxt\",\"key\":\"SENT\"",
         "--style wide.style --gxt Text/american.gxt --key SENT"},
    };
    for (const auto& c : cases) {
        std::string printed;
        const HttpAnswer answer = askBoth(std::string("layout --json --table table.txt ") + c.lens, "/api/layout", c.body, printed);
        EXPECT_EQ(answer.header("content-type"), "application/json; charset=utf-8");
        // The answer must equal the printed JSON byte for byte; only the line end that Glyphlens
        // adds is missing from it.
        EXPECT_EQ(answer.body + "\n", printed) << c.body;
    }

    // A 404 means a well-formed name that finds nothing, such as "american.gxt" without its
    // folder. A 400 means a request that cannot be used, so "table.txt" gets 400 although that
    // file exists.
    const struct {
        const char* body;
        int status;
    } refused[] = {
        {"\"text\":\"Hi\"", 400},                                    // no style
        {"\"style\":\"none\",\"text\":\"Hi\"", 404},                 // no such style or file
        {"\"style\":\"../table.txt\",\"text\":\"Hi\"", 400},         // a path
        {"\"style\":\"table.txt\",\"text\":\"Hi\"", 400},            // no style file
        {"\"style\":\"help\"", 400},                                 // no text
        {"\"style\":\"help\",\"gxt\":\"Text/american.gxt\"", 400},   // no key
        {"\"style\":\"help\",\"gxt\":\"Text/american.gxt\",\"key\":\"NONE\"", 404},
        {"\"style\":\"help\",\"gxt\":\"american.gxt\",\"key\":\"HANG\"", 404},
        {"\"style\":5,\"text\":\"Hi\"", 400},
    };
    for (const auto& refusal : refused) {
        const HttpAnswer answer = request("POST", "/api/layout", "{\"fonts\":" + fonts + "," + refusal.body + "}");
        EXPECT_EQ(answer.status, refusal.status) << refusal.body << ": " << answer.body;
    }
}

TEST_F(StudioTexts, TheStyledPreviewIsGlyphlenssOwnPicture) {
    start();
    const std::string fonts = fontsJson(textTable());
    const struct {
        const char* body;
        const char* lens;
    } cases[] = {
        {"\"style\":\"help\",\"screen\":\"1024x768\",\"gxt\":\"Text/american.gxt\",\"key\":\"SENT\"",
         "--style help --screen 1024x768 --gxt Text/american.gxt --key SENT"},
        {"\"style\":\"pager\",\"text\":\"HELLO\"", "--style pager --text HELLO"},
        {"\"style\":\"subtitle\",\"screen\":\"800x600\",\"ground\":\"#204060\"",
         "--style subtitle --screen 800x600 --ground '#204060'"},
        {"\"style\":\"zone\",\"text\":\"Zone\",\"ground\":\"ground.png\"",
         "--style zone --text Zone --ground ground.png"},
    };
    // A picture of the folder as the ground, stretched over the screen.
    const ProgramRun ground = runLens(folder_, "preview models/fonts.txd table.txt --style help --text Hi --screen 320x240 --out ground.png");
    ASSERT_EQ(ground.exitStatus, 0) << ground.errors;
    for (const auto& c : cases) {
        std::string printed;
        const HttpAnswer answer =
            askBoth(std::string("preview models/fonts.txd table.txt --out lens.png ") + c.lens, "/api/preview", c.body, printed);
        EXPECT_EQ(answer.header("content-type"), "image/png");
        expectSameImage(decodePng(answer.body), readPng(folder_.file("lens.png")), c.body);
    }

    const char* const refused[] = {
        "\"style\":\"help\",\"font\":\"bank\"",           "\"style\":\"help\",\"compare\":{\"fonts\":[]}",
        "\"style\":\"help\",\"screen\":\"0x480\"",        "\"style\":\"help\",\"screen\":\"640\"",
        "\"style\":\"help\",\"screen\":\"7680x4320\"",    "\"style\":\"help\",\"ground\":\"bright\"",
        "\"style\":\"help\",\"gxt\":\"../Text/american.gxt\",\"key\":\"SENT\"",
        "\"style\":\"help\",\"ground\":\"../ground.png\"",  "\"style\":\"help\",\"ground\":\"table.txt\"",
        "\"style\":\"help\",\"ground\":\"models/fonts.txd\"",
    };
    for (const char* body : refused) {
        const HttpAnswer answer = request("POST", "/api/preview", "{\"fonts\":" + fonts + "," + body + "}");
        EXPECT_GE(answer.status, 400) << body;
        EXPECT_LT(answer.status, 500) << body;
    }
}

TEST_F(StudioTexts, TheCheckFindsWhatGlyphlensCheckFindsWithTheWidthsGiven) {
    start();
    for (const std::uint16_t w : {60, 30}) {
        writeFile(folder_.file("now.txt"), tableText(textTable(w), "now.txt"));
        for (const char* styles : {"", ",\"styles\":[\"help\",\"subtitle\",\"zone\"]"}) {
            const std::string lensStyles = *styles == '\0' ? "" : " --style help --style subtitle --style zone";
            const ProgramRun lens =
                runLens(folder_, "check Text/american.gxt --table now.txt --fonts models/fonts.txd" + lensStyles);
            ASSERT_EQ(lens.exitStatus, 0) << lens.errors;
            const json::value answer =
                post("/api/check", "{\"fonts\":" + fontsJson(textTable(w)) + ",\"gxt\":\"Text/american.gxt\"" + styles + "}");
            EXPECT_EQ(checkLines(answer, "bank"), withoutLastLine(lens.output)) << "W " << w << styles;
            // The Problems list saved as a text file: check's own lines.
            EXPECT_EQ(answer.at("text").as_string(), lens.output);
            if (*styles != '\0') {
                EXPECT_NE(lens.output.find("empty 81 1 bank\nempty 1026 1 bank\nzero 90 1 bank\n"), std::string::npos)
                    << lens.output;
            }
            EXPECT_EQ(answer.at("hangs").as_bool(), lens.output.find("hangs help HANG") != std::string::npos);
            EXPECT_EQ(answer.at("keys").as_int64(), 3);
        }
    }
    // The widest line is the hanging word's own: 7 × 60 × 0.52.
    const json::value answer =
        post("/api/check", "{\"fonts\":" + fontsJson(textTable()) + ",\"gxt\":\"Text/american.gxt\",\"styles\":[\"help\"]}");
    ASSERT_EQ(answer.at("texts").as_array().size(), 1u);
    EXPECT_EQ(json::serialize(answer.at("texts").at(0)),
              "{\"kind\":\"hangs\",\"style\":\"help\",\"key\":\"HANG\",\"use\":\"\",\"lines\":2,\"widest\":2.184E2,"
              "\"line\":\"hangs help HANG\"}");

    const char* const refused[] = {
        "",
        ",\"gxt\":\"Text/american.gxt\",\"styles\":[]",
        ",\"gxt\":\"Text/american.gxt\",\"styles\":[\"none\"]",
        ",\"gxt\":\"Text/american.gxt\",\"styles\":\"help\"",
        ",\"gxt\":\"nothing.gxt\"",
    };
    for (const char* body : refused) {
        const HttpAnswer answer = request("POST", "/api/check", "{\"fonts\":" + fontsJson(textTable()) + body + "}");
        EXPECT_GE(answer.status, 400) << body;
        EXPECT_LT(answer.status, 500) << body;
    }
}
