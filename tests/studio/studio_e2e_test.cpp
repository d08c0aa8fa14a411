// Glyphstudio as the page and scripts use it: the real program in a scratch
// folder, over HTTP. Files are compared byte for byte, pictures pixel for
// pixel with what Glyphlens makes of the same input.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "editor_run.h"
#include "pe_builder.h"
#include "png_image.h"
#include "sanitizers.h"
#include "prop_text_reader.h"
#include "sample_fonts.h"
#include "studio_client.h"
#include "studio_fixture.h"
#include "table_in_executable.h"
#include "table_samples.h"
#include "txd_builder.h"

using namespace testsupport;
using testsamples::tableText;
namespace fs = std::filesystem;

namespace {

// Has to be the offset that ID 0 has in the sample folder's list, since the patching test reads
// and slices sample-game.exe here by itself.
constexpr std::uint32_t kSampleOffset = 0x2A40;

// The widths of the answer's "fonts", in the order of the block.
std::vector<long> widthsIn(const std::string& body) {
    // Takes every run of digits after the key, whatever it belongs to, so it suits answers with no
    // other numbers behind the fonts. {"prop":[3,14],"unprop":9} gives 3, 14, 9. An answer without
    // the key gives an empty list, which then fails the comparison.
    std::vector<long> widths;
    const std::size_t fonts = body.find("\"fonts\":");
    if (fonts == std::string::npos) return widths;
    for (std::size_t at = fonts; at < body.size(); ++at) {
        if (body[at] < '0' || body[at] > '9') continue;
        char* end = nullptr;
        widths.push_back(std::strtol(body.c_str() + at, &end, 10));
        // strtol leaves end behind the number; the 1 taken off is added again by the loop, so the
        // character right after the number is looked at next.
        at = static_cast<std::size_t>(end - body.c_str()) - 1;
    }
    return widths;
}

// Flattens a table in the order fontsJson writes it, each font's prop values and then its unprop,
// so that the result can be compared with widthsIn directly.
std::vector<long> widthsOf(const PropTable& table) {
    std::vector<long> widths;
    for (const FontProps& font : table.font) {
        widths.insert(widths.end(), font.prop, font.prop + kPropCount);
        widths.push_back(font.unprop);
    }
    return widths;
}

// The string value of a top-level member of a JSON answer.
std::string stringMember(const std::string& body, const std::string& name) {
    // The opening quote is part of the key, so a member that is null or a number counts as absent
    // and gives "". The value ends at the next quote, which suits only values without escaped
    // quotes.
    const std::string key = "\"" + name + "\":\"";
    const std::size_t at = body.find(key);
    if (at == std::string::npos) return "";
    return body.substr(at + key.size(), body.find('"', at + key.size()) - at - key.size());
}

PropTable readTableText(const std::string& path) {
    // The reader leaves its values in the global propTable. Clearing that first keeps widths of an
    // earlier text from standing in for ones this text lacks; the caller gets a copy.
    propTable = PropTable{};
    // An EXPECT, because an ASSERT can only be used in functions that return void.
    EXPECT_EQ(readPropTextQuietly(path.c_str()), PropTextRead::values) << path;
    return propTable;
}

// A table a preview can draw: every width small.
PropTable drawableTable(std::uint16_t base) {
    PropTable table = testsamples::uniformTable(base);
    for (int f = 0; f < kFontCount; ++f) {
        // The widths run from base to base + 10 and differ between neighbours, so a mixed-up glyph
        // or font changes the picture. With base 10 and font 1, k = 2 gives 10 + 15 % 11 = 14 and
        // k = 3 gives 10 + 22 % 11 = 10.
        for (int k = 0; k < kPropCount; ++k) table.font[f].prop[k] = static_cast<std::uint16_t>(base + (k * 7 + f) % 11);
    }
    return table;
}

// Tests call makeSampleFolder before start() where they need the sample files; the others write
// their own into folder_.
class StudioE2e : public StudioTest {
protected:
    // The folder tools/make_sample makes: the substitute executable and its
    // list, the drawn dictionary, the executable's table as a text.
    void makeSampleFolder() {
        const ProgramRun run = runProgram(folder_, GLYPH_MAKE_SAMPLE);
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(run.exitStatus, 0) << run.errors;
    }

};

TEST_F(StudioE2e, TheFirstLineIsTheAddressWithANewTokenEachStart) {
    start();
    const std::string first = studio_->token();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    EXPECT_EQ(studio_->firstLine(), "Glyphstudio: http://" + studio_->host() + "/?token=" + first);
    // The second program runs in the same folder while the first is still up, so the two ports
    // have to differ as well as the tokens.
    StudioProcess second(folder_.path().string());
    ASSERT_TRUE(second.started());
    EXPECT_NE(second.token(), first);
    EXPECT_NE(second.port(), studio_->port());
    EXPECT_EQ(second.quit(), 0);
}

TEST_F(StudioE2e, AccessRulesHoldOnTheWire) {
    start();
    const std::string host = "Host: " + studio_->host();
    const std::string token = "X-Glyphstudio-Token: " + studio_->token();
    const std::string origin = "Origin: http://" + studio_->host();
    // Each case is one whole request on its own connection. A 400 or 404 here shows that access
    // was granted and the request failed later: our own POST is let through and then refused for
    // its empty object, and a POST with no Origin gets as far as the JSON parser. The HTTP/1.0
    // case is spelled out because rawRequest always writes HTTP/1.1.
    const struct {
        const char* what;
        std::string raw;
        int status;
    } cases[] = {
        {"the printed address", rawRequest("GET", "/?token=" + studio_->token(), {host}), 200},
        {"a wrong token in the address", rawRequest("GET", "/?token=" + std::string(32, '0'), {host}), 403},
        {"the header", rawRequest("GET", "/api/live", {host, token}), 200},
        {"the cookie", rawRequest("GET", "/api/live", {host, "Cookie: glyphstudio=" + studio_->token()}), 200},
        {"nothing", rawRequest("GET", "/api/live", {host}), 403},
        {"localhost", rawRequest("GET", "/api/live", {"Host: localhost:" + std::to_string(studio_->port()), token}), 200},
        {"a rebound name", rawRequest("GET", "/api/live", {"Host: attacker.example:" + std::to_string(studio_->port()), token}), 403},
        {"no Host (HTTP/1.0)", "GET /api/live HTTP/1.0\r\n" + token + "\r\n\r\n", 403},
        {"a POST of another site", rawRequest("POST", "/api/suggest", {host, token, "Origin: http://attacker.example"}, "{}"), 403},
        {"a POST of ours", rawRequest("POST", "/api/suggest", {host, token, origin}, "{}"), 400},
        {"an unknown path", rawRequest("GET", "/api/none", {host, token}), 404},
        {"bad JSON", rawRequest("POST", "/api/preview", {host, token}, "{"), 400},
    };
    for (const auto& c : cases) {
        const HttpAnswer answer = exchange(studio_->port(), c.raw);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
        // These headers are expected on refusals as much as on pages.
        EXPECT_EQ(answer.header("x-content-type-options"), "nosniff") << c.what;
        // rfind with position 0 tests for a prefix, so the rest of the policy may change without
        // breaking this.
        EXPECT_EQ(answer.header("content-security-policy").rfind("default-src 'self'", 0), 0u) << c.what;
        EXPECT_EQ(answer.headers.count("access-control-allow-origin"), 0u) << c.what;
        if (c.status != 200) {
            EXPECT_EQ(answer.body.rfind("{\"error\":\"", 0), 0u) << c.what << ": " << answer.body;
        }
    }
    // The first case is the printed address. Its answer hands out the cookie that the cookie case
    // above sends, under the same name and with the token as its value.
    const HttpAnswer page = exchange(studio_->port(), cases[0].raw);
    EXPECT_EQ(page.header("set-cookie"), "glyphstudio=" + studio_->token() + "; HttpOnly; SameSite=Strict; Path=/");
    EXPECT_EQ(page.header("content-type"), "text/html; charset=utf-8");
    EXPECT_NE(page.body.find("<html"), std::string::npos);
    for (const char* file : {"/app.js", "/style.css", "/favicon.ico"}) EXPECT_EQ(request("GET", file).status, 200) << file;
}

TEST_F(StudioE2e, TheFolderListsTheDictionaryTablesAndTargetsAsFound) {
    // The directory and the dictionary are spelled in other cases than models/fonts.txd. They have
    // to be found all the same and reported as they are spelled on disk.
    fs::create_directory(folder_.file("Models"));
    writeFile(folder_.file("Models/FONTS.TXD"), makeSampleFontsTxd());
    const std::string table = tableText(testsamples::uniformTable(12), "x");
    writeFile(folder_.file("b table.txt"), table);
    writeFile(folder_.file("fontsLIVE.dat"), table);
    // From here on come names that must stay out of the table list: a text without values, a
    // hidden file, an executable's name, a file larger than 1 MiB and a directory. Except for the
    // first and the last they hold a valid table, so only the name or the size can exclude them.
    writeFile(folder_.file("notes.txt"), "# no values\r\n");
    writeFile(folder_.file(".hidden.txt"), table);
    writeFile(folder_.file("game.exe"), table);
    writeFile(folder_.file("big.txt"), table + std::string(1u << 20, '#'));
    fs::create_directory(folder_.file("folder.txt"));
    // The cut line gets no entry but still uses up an ID, while the comment line does not: "third"
    // is therefore ID 2. Both offsets are in lower case here and expected with upper-case digits.
    writeFile(folder_.file("IntrvlAddr.dat"), "# list\r\nfirst game.exe 0x2a40\r\ncut line\r\nthird other.exe 0xabc\r\n");
    start();
    const HttpAnswer answer = request("GET", "/api/folder");
    ASSERT_EQ(answer.status, 200);
    // The text ends with a comma: more members follow in the answer, and they are not compared
    // here.
    const std::string expected =
        "\"textures\":\"Models/FONTS.TXD\",\"fonts\":{\"bank\":true,\"pager\":true,\"heading\":true},"
        "\"tables\":[\"b table.txt\",\"fontsLIVE.dat\"],"
        "\"targets\":[{\"id\":0,\"name\":\"first\",\"file\":\"game.exe\",\"offset\":\"0x2A40\"},"
        "{\"id\":2,\"name\":\"third\",\"file\":\"other.exe\",\"offset\":\"0xABC\"}],\"targetsNote\":null,";
    EXPECT_NE(answer.body.find(expected), std::string::npos) << answer.body;
    EXPECT_EQ(answer.body.rfind("{\"folder\":\"", 0), 0u) << answer.body;
    EXPECT_EQ(answer.header("content-type"), "application/json; charset=utf-8");
}

TEST_F(StudioE2e, AFolderWithoutDictionaryOrListStillAnswers) {
    writeFile(folder_.file("fonts.txd"), makeSampleFontsTxd());  // not in models/
    start();
    const HttpAnswer answer = request("GET", "/api/folder");
    ASSERT_EQ(answer.status, 200);
    // The same sentence is expected twice, as the note of the folder answer and behind the error
    // of a read.
    const std::string noList =
        "There is no IntrvlAddr.dat in the game folder, so no executable is listed: Glyphscout --append gta3.exe "
        "writes its line.";
    EXPECT_NE(answer.body.find("\"textures\":null,\"fonts\":{\"bank\":false,\"pager\":false,\"heading\":false},"
                               "\"tables\":[],\"targets\":[],\"targetsNote\":\"" + noList + "\","),
              std::string::npos)
        << answer.body;
    EXPECT_EQ(request("GET", "/api/texture/bank.png").status, 404);
    // The editor's words, and what they leave open.
    const HttpAnswer read = request("POST", "/api/executable/read", "{\"id\":0}");
    // Without a list even ID 0 is unknown, which is a bad request and not a missing page.
    EXPECT_EQ(read.status, 400);
    EXPECT_EQ(read.body, "{\"error\":\"[Error] IntrvlAddr.dat has no target with ID 0. " + noList + "\"}");
}

TEST_F(StudioE2e, TexturesPreviewsAndSuggestionsAreGlyphlenssOwn) {
    makeSampleFolder();
    fs::create_directory(folder_.file("pngs"));
    // Glyphlens writes every expected picture and text before the program starts, from the same
    // files and tables that the requests carry below.
    ASSERT_EQ(runLens(folder_, "textures models/fonts.txd pngs").exitStatus, 0);
    // Two tables with different bases, so that the comparison picture has differences to show.
    const PropTable table = drawableTable(10);
    const PropTable other = drawableTable(12);
    writeFile(folder_.file("a.txt"), tableText(table, "a.txt"));
    writeFile(folder_.file("b.txt"), tableText(other, "b.txt"));
    ASSERT_EQ(runLens(folder_, "preview models/fonts.txd a.txt --out all.png").exitStatus, 0);
    // The shell's printf turns the octal bytes 303 204 into the UTF-8 form of U+00C4 and \n into a
    // line break; the request below spells the same text with JSON escapes.
    ASSERT_EQ(runLens(folder_, "preview models/fonts.txd a.txt --font pager --compare b.txt --text \"$(printf 'Hi \\303\\204!\\nzwei')\" "
                               "--out pager.png").exitStatus, 0);
    ASSERT_EQ(runLens(folder_, "suggest models/fonts.txd a.txt --gap -2 --out suggested.txt").exitStatus, 0);
    start();

    // The API names a texture by its font, the dictionary by its own name: BANK is font2 and
    // HEADING is font1.
    const struct {
        const char* font;
        const char* file;
    } textures[] = {{"bank", "font2.png"}, {"pager", "pager.png"}, {"heading", "font1.png"}};
    for (const auto& texture : textures) {
        const HttpAnswer answer = request("GET", std::string("/api/texture/") + texture.font + ".png");
        ASSERT_EQ(answer.status, 200) << texture.font;
        EXPECT_EQ(answer.header("content-type"), "image/png");
        // Both sides are decoded first, so only the pixels count and not how each PNG was packed.
        expectSameImage(decodePng(answer.body), readPng(folder_.file(std::string("pngs/") + texture.file)),
                        texture.font);
    }
    const HttpAnswer all = request("POST", "/api/preview", "{\"fonts\":" + fontsJson(table) + ",\"font\":\"all\"}");
    ASSERT_EQ(all.status, 200) << all.body;
    EXPECT_EQ(all.header("content-type"), "image/png");
    expectSameImage(decodePng(all.body), readPng(folder_.file("all.png")), "the default text in all fonts");
    // The second table travels in an object of its own under "compare", in the same form as the
    // first.
    const HttpAnswer compared =
        request("POST", "/api/preview",
                "{\"fonts\":" + fontsJson(table) + ",\"compare\":{\"fonts\":" + fontsJson(other) +
                    "},\"font\":\"pager\",\"text\":\"Hi \\u00c4!\\nzwei\"}");
    ASSERT_EQ(compared.status, 200) << compared.body;
    expectSameImage(decodePng(compared.body), readPng(folder_.file("pager.png")), "PAGER compared");

    const HttpAnswer suggested = request("POST", "/api/suggest", "{\"fonts\":" + fontsJson(table) + ",\"gap\":-2}");
    ASSERT_EQ(suggested.status, 200) << suggested.body;
    // Glyphlens saves its suggestion as a text, so that is read back and flattened before it can
    // be compared with the JSON.
    EXPECT_EQ(widthsIn(suggested.body), widthsOf(readTableText(folder_.file("suggested.txt"))));
}

// A translator's folder: Glyphforge's Russian dictionary as models/fonts.txd
// and its widths as NEW.TXT, previewed through the maps as Glyphlens does.
TEST_F(StudioE2e, AForgedDictionaryAndItsWidthsArePreviewedThroughTheMap) {
    // Needs the DejaVu fonts installed at this path. The copy serves again further down as a file
    // that exists but is no map.
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder_.file("font.ttf"));
    fs::create_directory(folder_.file("models"));
    const ProgramRun forge = runProgram(folder_, std::string(GLYPH_NATIVE_FORGE) +
                                                     " font.ttf --map russian --out models/fonts.txd --widths NEW.TXT");
    ASSERT_EQ(forge.exitStatus, 0) << forge.errors;
    // Gives code 65, the code of A, to U+0416. With this map the letter A itself has no glyph
    // left, which the counts of skipped characters below depend on.
    writeFile(folder_.file("one.map"), "# a letter of our own\n65 U+0416\n");
    fs::create_directory(folder_.file("pngs"));
    ASSERT_EQ(runLens(folder_, "textures models/fonts.txd pngs").exitStatus, 0);
    // The same raw UTF-8 bytes go onto the command line and, unescaped, into the JSON request.
    const char* const hello = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // Привет
    ASSERT_EQ(runLens(folder_, std::string("preview models/fonts.txd NEW.TXT --map russian --text ") + hello +
                                   " --out russian.png").exitStatus, 0);
    ASSERT_EQ(runLens(folder_, "preview models/fonts.txd NEW.TXT --map one.map --font bank --text "
                               "\"$(printf 'A\\320\\226')\" --out one.png").exitStatus, 0);
    start();

    const HttpAnswer folder = request("GET", "/api/folder");
    ASSERT_EQ(folder.status, 200);
    EXPECT_NE(folder.body.find("\"textures\":\"models/fonts.txd\""), std::string::npos) << folder.body;
    EXPECT_NE(folder.body.find("\"tables\":[\"NEW.TXT\"]"), std::string::npos) << folder.body;
    const HttpAnswer bank = request("GET", "/api/texture/bank.png");
    ASSERT_EQ(bank.status, 200);
    expectSameImage(decodePng(bank.body), readPng(folder_.file("pngs/font2.png")), "the forged BANK texture");

    const HttpAnswer table = request("GET", "/api/table?file=NEW.TXT");
    ASSERT_EQ(table.status, 200) << table.body;
    const std::string fonts = table.body.substr(table.body.find("\"fonts\":") + 8);
    // The array is cut out of the answer as it stands: 8 is the length of the key with its colon,
    // and the last brace closes the whole answer. This needs "fonts" to be its last member. The
    // widths then go back to the program unchanged.
    const std::string widths = fonts.substr(0, fonts.rfind('}'));
    const HttpAnswer russian = request("POST", "/api/preview",
                                       "{\"fonts\":" + widths + ",\"font\":\"all\",\"map\":\"russian\",\"text\":\"" +
                                           hello + "\"}");
    ASSERT_EQ(russian.status, 200) << russian.body;
    expectSameImage(decodePng(russian.body), readPng(folder_.file("russian.png")), "Russian through the map");
    const HttpAnswer own = request("POST", "/api/preview",
                                   "{\"fonts\":" + widths + ",\"font\":\"bank\",\"map\":\"one.map\",\"text\":\"A\\u0416\"}");
    ASSERT_EQ(own.status, 200) << own.body;
    expectSameImage(decodePng(own.body), readPng(folder_.file("one.png")), "a map file of the folder");
    // Every letter of the text has a glyph in the Russian map, so the count is 0 and the list of
    // names is present or absent but empty.
    EXPECT_EQ(russian.header("x-glyphstudio-skipped"), "0");
    EXPECT_EQ(russian.header("x-glyphstudio-skipped-characters"), "");
    // The characters the map has no glyph for are counted and named, each
    // once: A too, whose code the map gave to Ж.
    const HttpAnswer skipping = request("POST", "/api/preview",
                                        "{\"fonts\":" + widths +
                                            ",\"font\":\"bank\",\"map\":\"one.map\",\"text\":\"A\\u0416\\u20ac\\u20acA\"}");
    ASSERT_EQ(skipping.status, 200) << skipping.body;
    // Of the five characters only U+0416 is drawn. Two A and two euro signs make 4, while the list
    // names each of them once.
    EXPECT_EQ(skipping.header("x-glyphstudio-skipped"), "4");
    EXPECT_EQ(skipping.header("x-glyphstudio-skipped-characters"), "U+0041 U+20AC");

    // The values are pasted in as raw JSON, which is why the names carry their own quotes and 5 is
    // a number. Paths out of the folder, a wrong type and a file that is no map are bad requests;
    // a plain name that does not exist is a 404.
    const struct {
        const char* map;
        int status;
    } refused[] = {{"\"../one.map\"", 400}, {"\"/etc/passwd\"", 400}, {"5", 400}, {"\"none.map\"", 404}, {"\"font.ttf\"", 400}};
    for (const auto& refusal : refused) {
        const HttpAnswer answer = request("POST", "/api/preview",
                                          "{\"fonts\":" + widths + ",\"font\":\"bank\",\"map\":" + refusal.map + "}");
        EXPECT_EQ(answer.status, refusal.status) << refusal.map << ": " << answer.body;
        EXPECT_NE(answer.body.find("\"error\":"), std::string::npos) << refusal.map;
    }
}

TEST_F(StudioE2e, AMissingTextureIs404ForEveryRequestThatNeedsIt) {
    fs::create_directory(folder_.file("models"));
    // The dictionary holds font2 alone, so BANK works and the two other fonts have no texture.
    writeFile(folder_.file("models/fonts.txd"),
              makeTxd({texture8888("font2", 16, 16, std::vector<unsigned char>(16 * 16 * 4, 255))}));
    start();
    const std::string fonts = fontsJson(drawableTable(8));
    EXPECT_EQ(request("GET", "/api/texture/bank.png").status, 200);
    EXPECT_EQ(request("GET", "/api/texture/pager.png").status, 404);
    // A preview of one font needs only that font's texture. "all" and the suggestions need the
    // three of them, so they fail although BANK is there.
    EXPECT_EQ(request("POST", "/api/preview", "{\"fonts\":" + fonts + ",\"font\":\"bank\"}").status, 200);
    const HttpAnswer heading = request("POST", "/api/preview", "{\"fonts\":" + fonts + ",\"font\":\"heading\"}");
    EXPECT_EQ(heading.status, 404);
    // The quotes around the texture's name have to arrive escaped, or the answer would not be
    // valid JSON.
    EXPECT_EQ(heading.body, "{\"error\":\"the dictionary has no texture \\\"font1\\\" for HEADING\"}");
    EXPECT_EQ(request("POST", "/api/preview", "{\"fonts\":" + fonts + ",\"font\":\"all\"}").status, 404);
    EXPECT_EQ(request("POST", "/api/suggest", "{\"fonts\":" + fonts + ",\"gap\":0}").status, 404);
    EXPECT_NE(request("GET", "/api/folder").body.find("\"fonts\":{\"bank\":true,\"pager\":false,\"heading\":false}"),
              std::string::npos);
}

TEST_F(StudioE2e, ASavedTextIsTheWritersTextByteForByte) {
    makeSampleFolder();
    start();
    const HttpAnswer read = request("GET", "/api/table?file=sample-game.txt");
    ASSERT_EQ(read.status, 200) << read.body;
    EXPECT_EQ(stringMember(read.body, "file"), "sample-game.txt");
    EXPECT_EQ(widthsIn(read.body), widthsOf(readTableText(folder_.file("sample-game.txt"))));
    // The stamp stands for the state of the file that was read; a save has to send it back.
    const std::string stamp = stringMember(read.body, "stamp");
    ASSERT_FALSE(stamp.empty());

    const PropTable edited = testsamples::variedTable();
    const HttpAnswer saved = request("POST", "/api/table",
                                     "{\"file\":\"sample-game.txt\",\"stamp\":\"" + stamp + "\",\"fonts\":" + fontsJson(edited) + "}");
    ASSERT_EQ(saved.status, 200) << saved.body;
    // The file's name is an input of the expected text, so a save under another name gives other
    // bytes.
    EXPECT_EQ(readFile(folder_.file("sample-game.txt")), tableText(edited, "sample-game.txt"));
    // If the stamp stayed the same after a save, an older copy of the page could still save over
    // the new text.
    EXPECT_NE(stringMember(saved.body, "stamp"), stamp);
    // The new stamp is the one the next read gives, and the one the next save needs.
    EXPECT_EQ(stringMember(request("GET", "/api/table?file=sample-game.txt").body, "stamp"), stringMember(saved.body, "stamp"));

    // A null stamp says that the file is meant to be new.
    const HttpAnswer created =
        request("POST", "/api/table", "{\"file\":\"My Widths.dat\",\"stamp\":null,\"fonts\":" + fontsJson(edited) + "}");
    ASSERT_EQ(created.status, 200) << created.body;
    EXPECT_EQ(readFile(folder_.file("My Widths.dat")), tableText(edited, "My Widths.dat"));
    // In the query a plus stands for a space and %2E for a dot, so this has to find the file just
    // created.
    const HttpAnswer spaced = request("GET", "/api/table?file=My+Widths%2Edat");
    EXPECT_EQ(spaced.status, 200) << spaced.body;
    EXPECT_EQ(widthsIn(spaced.body), widthsOf(edited));
    // Two saves have gone through by now and neither may leave a temporary file. The test looks at
    // the whole path, so the scratch folder's own name must not contain ".tmp" either.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_.path())) {
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();
    }
}

TEST_F(StudioE2e, AFileChangedOnDiskIsNeverOverwritten) {
    makeSampleFolder();
    start();
    const std::string stamp = stringMember(request("GET", "/api/table?file=sample-game.txt").body, "stamp");
    ASSERT_FALSE(stamp.empty());
    // Someone else saves the text meanwhile: one width differs.
    PropTable theirs = readTableText(folder_.file("sample-game.txt"));
    // A single width is enough: the change must be noticed however small it is.
    theirs.font[2].prop[100] = 1;
    writeFile(folder_.file("sample-game.txt"), tableText(theirs, "sample-game.txt"));
    // Taken after the other save, so the comparison below shows that their text survived and not
    // the one first read.
    const std::string onDisk = readFile(folder_.file("sample-game.txt"));

    const std::string fonts = fontsJson(testsamples::uniformTable(5));
    const HttpAnswer stale = request("POST", "/api/table", "{\"file\":\"sample-game.txt\",\"stamp\":\"" + stamp + "\",\"fonts\":" + fonts + "}");
    EXPECT_EQ(stale.status, 409) << stale.body;
    // Claiming that the file is new does not get round the check, since a file of that name
    // exists.
    const HttpAnswer asNew = request("POST", "/api/table", "{\"file\":\"sample-game.txt\",\"stamp\":null,\"fonts\":" + fonts + "}");
    EXPECT_EQ(asNew.status, 409) << asNew.body;
    EXPECT_EQ(readFile(folder_.file("sample-game.txt")), onDisk);
    fs::remove(folder_.file("sample-game.txt"));
    // A file that was deleted also counts as changed: the old stamp is refused and the file is not
    // created again.
    EXPECT_EQ(request("POST", "/api/table", "{\"file\":\"sample-game.txt\",\"stamp\":\"" + stamp + "\",\"fonts\":" + fonts + "}").status, 409);
    EXPECT_FALSE(fs::exists(folder_.file("sample-game.txt")));
}

TEST_F(StudioE2e, RefusedNamesAndValuesWriteNothing) {
    makeSampleFolder();
    const std::string list = readFile(folder_.file("IntrvlAddr.dat"));
    start();
    const std::string fonts = fontsJson(testsamples::uniformTable(5));
    // The names are the list itself in two spellings, paths that leave or go below the folder, a
    // hidden file, an ending that is no table's, and a trailing space.
    for (const char* name : {"IntrvlAddr.dat", "intrvladdr.DAT", "../out.txt", "sub/out.txt", ".out.txt", "out.exe", "out.txt "}) {
        const HttpAnswer answer = request("POST", "/api/table", std::string("{\"file\":\"") + name + "\",\"stamp\":null,\"fonts\":" + fonts + "}");
        EXPECT_EQ(answer.status, 400) << name << ": " << answer.body;
    }
    std::string outOfRange = fontsJson(testsamples::uniformTable(5));
    // The first 5 in the text is the first width of the first font, as nothing before it holds a
    // digit. 65536 is one more than 16 bits can hold.
    outOfRange.replace(outOfRange.find('5'), 1, "65536");
    EXPECT_EQ(request("POST", "/api/table", "{\"file\":\"out.txt\",\"stamp\":null,\"fonts\":" + outOfRange + "}").status, 400);
    EXPECT_EQ(readFile(folder_.file("IntrvlAddr.dat")), list);
    EXPECT_FALSE(fs::exists(folder_.file("out.txt")));
    // This is where "../out.txt" would have landed.
    EXPECT_FALSE(fs::exists(folder_.path().parent_path() / "out.txt"));
    // The list cannot be read as a table either, although its ending is one that tables may have.
    const HttpAnswer empty = request("GET", "/api/table?file=IntrvlAddr.dat");
    EXPECT_EQ(empty.status, 400);
    writeFile(folder_.file("empty.txt"), "");
    EXPECT_EQ(request("GET", "/api/table?file=empty.txt").body, "{\"error\":\"[Error] empty.txt holds no [PROP] or [UNPROP] values.\"}");
}

TEST_F(StudioE2e, APatchedExecutableDiffersOnlyInTheBlock) {
    makeSampleFolder();
    const std::string before = readFile(folder_.file("sample-game.exe"));
    start();
    const HttpAnswer read = request("POST", "/api/executable/read", "{\"id\":0}");
    ASSERT_EQ(read.status, 200) << read.body;
    PropTable inFile{};
    tableFromBytes(inFile, reinterpret_cast<const unsigned char*>(before.data()) + kSampleOffset);
    EXPECT_EQ(widthsIn(read.body), widthsOf(inFile));

    const PropTable edited = testsamples::randomTable(16);
    const HttpAnswer written = request("POST", "/api/executable/write", "{\"id\":0,\"fonts\":" + fontsJson(edited) + "}");
    ASSERT_EQ(written.status, 200) << written.body;
    EXPECT_EQ(written.body, "{\"written\":true,\"before\":\"sample-game.before.txt\"}");
    // The block it replaced, kept first as a table text beside it; a second
    // write keeps its own copy and never replaces the first.
    EXPECT_EQ(readFile(folder_.file("sample-game.before.txt")), tableText(inFile, "sample-game.before.txt"));
    const HttpAnswer again = request("POST", "/api/executable/write", "{\"id\":0,\"fonts\":" + fontsJson(inFile) + "}");
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.body, "{\"written\":true,\"before\":\"sample-game.before2.txt\"}");
    EXPECT_EQ(readFile(folder_.file("sample-game.before.txt")), tableText(inFile, "sample-game.before.txt"));
    EXPECT_EQ(readFile(folder_.file("sample-game.before2.txt")), tableText(edited, "sample-game.before2.txt"));
    ASSERT_EQ(request("POST", "/api/executable/write", "{\"id\":0,\"fonts\":" + fontsJson(edited) + "}").status, 200);
    const std::string after = readFile(folder_.file("sample-game.exe"));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, kSampleOffset), before.substr(0, kSampleOffset));
    EXPECT_EQ(after.substr(kSampleOffset, kPropTableBytes), testsamples::blockBytes(edited));
    EXPECT_EQ(after.substr(kSampleOffset + kPropTableBytes), before.substr(kSampleOffset + kPropTableBytes));
    EXPECT_EQ(widthsIn(request("POST", "/api/executable/read", "{\"id\":0}").body), widthsOf(edited));
}

TEST_F(StudioE2e, TheEditorsChecksRefuseWithItsWordsAndTouchNothing) {
    const PropTable table = testsamples::substituteTable(1);
    const std::string game = makeGamePe(kBuildGta3_1_0, table);
    writeFile(folder_.file("game.exe"), game);
    // An executable under a text's name: it has to be recognised by its content.
    writeFile(folder_.file("self.txt"), game);
    // 4096 bytes are 0x1000, the size that the last two lines of the list are measured against.
    writeFile(folder_.file("short.exe"), std::string(4096, 'x'));
    const std::string right = hexText(gamePeTableOffset(kBuildGta3_1_0));
    // Beyond 32 bits, its low bits the right offset; past the end; running past the end.
    char wide[32];
    // The 1 in front sets bit 32. Cut to 32 bits the number would be the right offset and pass, so
    // it has to be refused before that happens.
    std::snprintf(wide, sizeof wide, "0x1%08X", gamePeTableOffset(kBuildGta3_1_0));
    writeFile(folder_.file("IntrvlAddr.dat"), std::string("wrong game.exe 0x400\r\nmissing gone.exe 0x10\r\nself self.txt 0x10\r\n") +
                                              "wide game.exe " + wide + "\r\npast short.exe 0x2000\r\nend short.exe 0xC00\r\n");
    start();
    // The IDs follow the lines of the list. For the last two lines, 0x2000 is 8192 and lies beyond
    // the 4096 bytes, while 0xC00 is 3072 and inside, but 3072 + 1158 = 4230 is not. ID 6 is one
    // more than the list has.
    const struct {
        int id;
        std::string error;
    } cases[] = {
        {0, "[Error] game.exe is the game build GTA_3_1_0, whose table lies at " + right + ", not at 0x400: nothing is transferred."},
        {1, "[Error] gone.exe is Missing / Read Only."},
        {2, "[Error] self.txt is the executable self.txt itself: nothing is transferred."},
        {3, "[Error] IntrvlAddr.dat: the line of ID 3 has an offset larger than its limit of 0xFFFFFFFF."},
        {4, "[Error] short.exe is 4096 bytes long: the offset 0x2000 lies past the end of the file."},
        {5, "[Error] short.exe is 4096 bytes long: the table of 1158 bytes at 0xC00 runs past the end of the file."},
        {6, "[Error] IntrvlAddr.dat has no target with ID 6."},
    };
    const std::string fonts = fontsJson(testsamples::uniformTable(3));
    // Reading and writing have to refuse with the same words, so a read already tells what a write
    // would meet.
    for (const auto& c : cases) {
        const std::string id = std::to_string(c.id);
        const HttpAnswer read = request("POST", "/api/executable/read", "{\"id\":" + id + "}");
        EXPECT_EQ(read.status, 400) << c.id;
        EXPECT_EQ(read.body, "{\"error\":\"" + c.error + "\"}");
        const HttpAnswer write = request("POST", "/api/executable/write", "{\"id\":" + id + ",\"fonts\":" + fonts + "}");
        EXPECT_EQ(write.status, 400) << c.id;
        EXPECT_EQ(write.body, "{\"error\":\"" + c.error + "\"}");
    }
    EXPECT_EQ(readFile(folder_.file("game.exe")), game);
    EXPECT_EQ(readFile(folder_.file("self.txt")), game);
    EXPECT_EQ(readFile(folder_.file("short.exe")), std::string(4096, 'x'));
    // A refused write must not create the missing file.
    EXPECT_FALSE(fs::exists(folder_.file("gone.exe")));
}

TEST_F(StudioE2e, TheLiveAnswerGivesTheLastTwentyLinesOfTheLog) {
    start();
    EXPECT_EQ(request("GET", "/api/live").body, "{\"exists\":false,\"log\":[]}");
    std::string log;
    for (int i = 1; i <= 30; ++i) log += "line " + std::to_string(i) + "\r\n";
    writeFile(folder_.file("Glyphlive.log"), log);
    writeFile(folder_.file("fontsLIVE.dat"), tableText(testsamples::uniformTable(4), "fontsLIVE.dat"));
    std::string expected = "{\"exists\":true,\"log\":[";
    for (int i = 11; i <= 30; ++i) expected += (i > 11 ? ",\"line " : "\"line ") + std::to_string(i) + "\"";
    EXPECT_EQ(request("GET", "/api/live").body, expected + "]}");
}

TEST_F(StudioE2e, IdleConnectionsCostNothingButThemselves) {
    makeSampleFolder();
    start();
    std::vector<int> idle;
    for (int i = 0; i < 50; ++i) {
        const int socket = connectTo(studio_->port());
        ASSERT_GE(socket, 0);
        idle.push_back(socket);
    }
    // Half a request head, never finished.
    const std::string half = "GET /api/folder HTTP/1.1\r\nHost: " + studio_->host() + "\r\n";
    // The head lacks its closing blank line, so the server has to go on waiting for the rest.
    ASSERT_EQ(send(idle[0], half.data(), half.size(), MSG_NOSIGNAL), static_cast<ssize_t>(half.size()));
    // One whole request, answered, then nothing more on that connection.
    const int kept = connectTo(studio_->port());
    ASSERT_GE(kept, 0);
    // Written by hand because rawRequest adds "Connection: close". Without it an HTTP/1.1
    // connection stays open after the answer.
    const std::string whole = "GET /api/live HTTP/1.1\r\nHost: " + studio_->host() + "\r\nX-Glyphstudio-Token: " + studio_->token() + "\r\n\r\n";
    ASSERT_EQ(send(kept, whole.data(), whole.size(), MSG_NOSIGNAL), static_cast<ssize_t>(whole.size()));
    idle.push_back(kept);
    const auto asked = std::chrono::steady_clock::now();
    const HttpAnswer answer = request("GET", "/api/folder");
    const auto took = std::chrono::steady_clock::now() - asked;
    EXPECT_EQ(answer.status, 200);
    // The other connections are all still open here; a server that waited for one of them would
    // need far longer than a second.
    EXPECT_LT(took, std::chrono::seconds(1));

    // Without a complete request, each is closed after 10 s.
    const auto opened = std::chrono::steady_clock::now();
    // The sockets are read one after another, but their times run side by side, so the whole loop
    // takes about as long as one of them.
    for (int socket : idle) {
        std::string received;
        for (;;) {
            pollfd wait{socket, POLLIN, 0};
            // Twice the expected 10 s, so a server that never closes fails the test and does not
            // hang it.
            ASSERT_EQ(poll(&wait, 1, 20000), 1) << "not closed within 20 s";
            char buffer[4096];
            const ssize_t part = recv(socket, buffer, sizeof buffer, 0);
            if (part <= 0) break;
            received.append(buffer, static_cast<std::size_t>(part));
        }
        // Only the kept connection had a request to answer.
        EXPECT_EQ(received.empty(), socket != kept) << received;
        close(socket);
    }
    const auto waited = std::chrono::steady_clock::now() - opened;
    // The clock was started after the connections were made, so a little less than 10 s can be
    // seen here.
    EXPECT_GE(waited, std::chrono::seconds(8));
    EXPECT_LE(waited, std::chrono::seconds(15));
    EXPECT_EQ(request("GET", "/api/live").status, 200);
}

TEST_F(StudioE2e, ConnectionsBeyondTheDescriptorLimitCostOnlyThemselves) {
    if (!isNativeProgram()) GTEST_SKIP() << "the limit is set for a Linux process";
#if defined(GLYPH_UNDER_ASAN)
    // The sanitizers' own checks need descriptors (a pipe to probe memory)
    // and take their absence for a fault.
    GTEST_SKIP() << "not under the sanitizers";
#endif
    // Used in place of start(), which takes no prefix. The shell sets the limit and then becomes
    // the program, which keeps it.
    studio_ = std::make_unique<StudioProcess>(folder_.path().string(), "ulimit -n 24; ");
    ASSERT_TRUE(studio_->started()) << studio_->errors();
    std::vector<int> flood;
    for (int i = 0; i < 60; ++i) {
        const int socket = connectTo(studio_->port());
        // Some of the 60 connections may fail; what matters is that there are more than 24
        // descriptors can serve.
        if (socket >= 0) flood.push_back(socket);
    }
    // Waiting for descriptors does not spin.
    const double before = studio_->cpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // A loop that kept trying to accept would use up nearly the whole second of CPU time; 0.3
    // leaves room for ordinary work.
    EXPECT_LT(studio_->cpuSeconds() - before, 0.3);
    for (int socket : flood) close(socket);
    // Once they are gone, the program answers as before.
    HttpAnswer answer;
    const auto closed = std::chrono::steady_clock::now();
    // The first requests may still go unanswered while the closed sockets are being cleared away,
    // so they are repeated. The 5 s only end the loop when the program does not recover; passing
    // takes less than 2 s.
    while (answer.status != 200 && std::chrono::steady_clock::now() - closed < std::chrono::seconds(5)) {
        answer = request("GET", "/api/live");
    }
    EXPECT_EQ(answer.status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - closed, std::chrono::seconds(2));
}

TEST_F(StudioE2e, OversizedHeadsAndBodiesAreRefused) {
    start();
    const std::string host = "Host: " + studio_->host();
    const std::string token = "X-Glyphstudio-Token: " + studio_->token();
    const HttpAnswer head = exchange(studio_->port(), rawRequest("GET", "/api/live", {host, token, "X-Pad: " + std::string(9000, 'a')}));
    // Status 0 is accepted because a server that closes with input still unread may reset the
    // connection, and the 431 can be lost with it.
    EXPECT_TRUE(head.status == 431 || head.status == 0) << head.status;
    // One byte more than 1 MiB. The server may answer before all of it was sent, and exchange goes
    // on to read after a failed send, so the 413 still arrives.
    const HttpAnswer body = exchange(studio_->port(), rawRequest("POST", "/api/preview", {host, token}, std::string((1u << 20) + 1, ' ')));
    EXPECT_EQ(body.status, 413);
    EXPECT_EQ(body.body.rfind("{\"error\":\"", 0), 0u);
    // A body of exactly 1 MiB is read: it is only no JSON.
    const HttpAnswer largest = exchange(studio_->port(), rawRequest("POST", "/api/preview", {host, token}, std::string(1u << 20, ' ')));
    // The 400 shows that the size was accepted: spaces alone are whitespace to JSON and hold no
    // value.
    EXPECT_EQ(largest.status, 400);
    // Neither ended the program.
    EXPECT_EQ(request("GET", "/api/live").status, 200);
}

TEST_F(StudioE2e, RequestsOnOneConnectionAreAnsweredInTurn) {
    start();
    const int socket = connectTo(studio_->port());
    ASSERT_GE(socket, 0);
    // Without "Connection: close", which would end the connection after the first answer and leave
    // the second request unserved.
    const std::string one = "GET /api/live HTTP/1.1\r\nHost: " + studio_->host() + "\r\nX-Glyphstudio-Token: " + studio_->token() + "\r\n\r\n";
    const std::string two = one + one;
    // Both requests go out in one write, so the second may already lie in the server's buffer
    // while it answers the first. It must not be dropped with the bytes of the first.
    ASSERT_EQ(send(socket, two.data(), two.size(), MSG_NOSIGNAL), static_cast<ssize_t>(two.size()));
    std::string received;
    // TCP may split the answers anywhere, so whole bodies are counted in all that has arrived so
    // far and not in each piece.
    while (countOf(received, "{\"exists\":false,\"log\":[]}") < 2) {
        pollfd wait{socket, POLLIN, 0};
        ASSERT_EQ(poll(&wait, 1, 10000), 1);
        char buffer[4096];
        const ssize_t part = recv(socket, buffer, sizeof buffer, 0);
        // A connection closed before the second answer fails here.
        ASSERT_GT(part, 0);
        received.append(buffer, static_cast<std::size_t>(part));
    }
    close(socket);
    EXPECT_EQ(countOf(received, "HTTP/1.1 200 OK"), 2u);
}

}  // namespace
