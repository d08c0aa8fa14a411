// Glyphstudio's Forge panel over HTTP, the real program in a scratch folder:
// every draft's textures and widths, and every saved dictionary, are what
// Glyphforge makes of the same options, byte for byte. Uploads, backups and
// stamps leave exactly the files they should.
// GLYPHSTUDIO_PROGRAM and GLYPHFORGE_PROGRAM name the Windows programs to run
// under Wine instead.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "editor_run.h"
#include "png_image.h"
#include "prop_text_reader.h"
#include "studio_client.h"
#include "studio_fixture.h"
#include "ttf_builder.h"
#include "txd_builder.h"

using namespace testsupport;
namespace fs = std::filesystem;
namespace json = boost::json;

namespace {

// Must be installed at this path: SetUp copies it into the scratch folder, and copy_file throws if
// it isn't there. Tests also read it directly as the reference for the font's bytes.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The fonts' textures as Glyphlens names their PNGs, by font.
const char* const kFontKeys[3] = {"bank", "pager", "heading"};
// Goes index for index with kFontKeys: entry 0 pairs bank with font2.png and entry 2 pairs heading
// with font1.png, so the numbers in the file names don't follow the order here.
const char* const kTextureFiles[3] = {"font2.png", "pager.png", "font1.png"};

// The arguments are appended as they stand, so a caller has to quote a path that may hold spaces,
// as forgeLikeGlyphforge does for the font.
ProgramRun runForge(const ScratchDir& folder, const std::string& arguments) {
    return runProgram(folder, programCommand("GLYPHFORGE_PROGRAM", GLYPH_NATIVE_FORGE) + " " + arguments);
}

// A body that is no JSON object is recorded as a failure and gives an empty object. A caller that
// then reads a key with at() gets an exception, so keys that may be absent need contains() first.
json::object parsed(const HttpAnswer& answer) {
    boost::system::error_code error;
    json::value value = json::parse(answer.body, error);
    if (error || !value.is_object()) {
        ADD_FAILURE() << "no JSON object: " << answer.body;
        return {};
    }
    return value.get_object();
}

// The widths as the text holds them, as /api/table gives them.
json::value widthsOfText(const std::string& path) {
    PropTable table{};
    std::string why;
    // A failed read is recorded but doesn't stop here, because gtest's ASSERT macros can't be used
    // in a function that returns a value.
    EXPECT_TRUE(readPropTextInto(path.c_str(), table, why)) << path << ": " << why;
    json::array fonts;
    // Boost.JSON compares arrays in order but objects without regard to key order, so the fonts
    // have to stay in the table's order while prop and unprop may come in either.
    for (const FontProps& font : table.font) {
        json::array prop;
        // These widths are stored as unsigned numbers while a parsed answer holds signed ones.
        // Boost.JSON compares the two by value, so equal widths still match.
        for (std::uint16_t width : font.prop) prop.emplace_back(width);
        fonts.emplace_back(json::object{{"prop", prop}, {"unprop", font.unprop}});
    }
    return fonts;
}

// SetUp only fills the folder. Each test calls start() itself, which lets it add fonts or other
// files before the program runs.
class StudioForge : public StudioTest {
protected:
    void SetUp() override {
        const ProgramRun sample = runProgram(folder_, GLYPH_MAKE_SAMPLE);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a folder
        // without its sample files.
        ASSERT_EQ(sample.exitStatus, 0) << sample.errors;
        fs::create_directory(folder_.file("fonts"));
        fs::copy_file(kDejaVu, folder_.file("fonts/DejaVuSans.ttf"));
        // Read before any save, these are the bytes that models/fonts.txd.bak must hold later,
        // even after a second save.
        original_ = readFile(folder_.file("models/fonts.txd"));
    }
    // Here only the quit and its status are checked.
    void TearDown() override {
        if (studio_ == nullptr || !studio_->started()) return;
        EXPECT_EQ(studio_->quit(), 0) << "POST /api/quit ends the program with status 0";
    }
    // Asks the program afresh on each call, so the result follows every change to the dictionary.
    // A null or absent stamp becomes an empty string, which save() turns back into null.
    std::string folderStamp() {
        const json::object folder = parsed(request("GET", "/api/folder"));
        return folder.contains("texturesStamp") && folder.at("texturesStamp").is_string()
                   ? std::string(folder.at("texturesStamp").get_string())
                   : std::string();
    }
    // POST /api/forge; the draft's id, after checking its textures and widths
    // against Glyphforge's run with arguments (which writes NAME.txd and NAME.txt).
    unsigned forgeLikeGlyphforge(const json::object& options, const std::string& name, const std::string& arguments) {
        // Only the font file is taken over from options. The caller has to spell out all other
        // settings again in arguments, or the two programs draw different things. Where a test
        // leaves map out of options, it passes --map game here.
        const std::string font(options.at("file").get_string());
        // The results go to the top of the scratch folder, so the run leaves models/fonts.txd
        // alone. A name may be used once per test: new.txd, for one, is compared again long after
        // it was written.
        const ProgramRun forge = runForge(folder_, "\"" + font + "\" --out " + name + ".txd --widths " + name + ".txt " +
                                                       arguments);
        EXPECT_EQ(forge.exitStatus, 0) << forge.errors;
        const HttpAnswer answer = request("POST", "/api/forge", json::serialize(options));
        EXPECT_EQ(answer.status, 200) << answer.body;
        // 0 tells the caller that there is no draft. Going on would throw, since an error answer
        // has no fonts or report to read.
        if (answer.status != 200) return 0;
        const json::object drawn = parsed(answer);
        EXPECT_EQ(drawn.at("fonts"), widthsOfText(folder_.file(name + ".txt"))) << name;
        std::string report;
        for (const json::value& line : drawn.at("report").get_array()) report += std::string(line.get_string()) + "\n";
        // Glyphforge ends its output with a line about the files it wrote, which the answer's
        // report lacks, so it is added here. For the name "over" that is "wrote over.txd and
        // over.txt".
        EXPECT_EQ(report + "wrote " + name + ".txd and " + name + ".txt\n", forge.output) << name;
        // Each font's glyphs listed one by one, as many as its line counts.
        for (const json::value& line : drawn.at("report").get_array()) {
            // Holds the 15 letters that %15[A-Z] may store and the closing null.
            char title[16] = "";
            int counts[5] = {};
            // One title and five counts make six conversions; a report line that yields fewer
            // isn't a font's line and is skipped. A line like "BANK: 200 drawn, 3 missing, 0 lost,
            // 2 shifted, 1 cut off" gives counts of 200, 3, 0, 2 and 1, so the list bank.missing
            // must hold 3 entries. The drawn count has no list to compare with.
            if (std::sscanf(line.get_string().c_str(), "%15[A-Z]: %d drawn, %d missing, %d lost, %d shifted, %d cut off",
                            title, &counts[0], &counts[1], &counts[2], &counts[3], &counts[4]) != 6) {
                continue;
            }
            std::string key(title);
            // The scan let only A to Z into the title, so this shift is enough: 'B' is 66, and 66
            // - 65 + 97 is 98, 'b'.
            for (char& c : key) c = static_cast<char>(c - 'A' + 'a');
            const json::object& lists = drawn.at("glyphs").at(key).get_object();
            EXPECT_EQ(lists.at("missing").get_array().size(), static_cast<std::size_t>(counts[1])) << name << " " << key;
            EXPECT_EQ(lists.at("lost").get_array().size(), static_cast<std::size_t>(counts[2])) << name << " " << key;
            EXPECT_EQ(lists.at("shifted").get_array().size(), static_cast<std::size_t>(counts[3])) << name << " " << key;
            EXPECT_EQ(lists.at("cutOff").get_array().size(), static_cast<std::size_t>(counts[4])) << name << " " << key;
        }
        const unsigned id = static_cast<unsigned>(drawn.at("draft").to_number<unsigned>());
        fs::create_directory(folder_.file(name + "-pngs"));
        // Glyphlens unpacks the dictionary that Glyphforge wrote. Its PNGs are compared with the
        // program's as decoded pixels, so two encodings of the same picture count as equal.
        EXPECT_EQ(runLens(folder_, "textures " + name + ".txd " + name + "-pngs").exitStatus, 0);
        // All three textures are fetched even when the options draw only one font, so the fonts
        // taken from the base dictionary are checked too.
        for (int font = 0; font < 3; ++font) {
            const HttpAnswer texture =
                request("GET", "/api/draft/" + std::to_string(id) + "/texture/" + kFontKeys[font] + ".png");
            EXPECT_EQ(texture.status, 200) << texture.body;
            expectSameImage(decodePng(texture.body), readPng(folder_.file(name + "-pngs/" + kTextureFiles[font])),
                            name + " " + kFontKeys[font]);
        }
        return id;
    }
    HttpAnswer save(unsigned id, const std::string& stamp) {
        // Null is the request's way to say that the folder has no dictionary. Since folderStamp()
        // gives an empty string in that case, its result can be passed on here unchanged.
        const json::value given = stamp.empty() ? json::value(nullptr) : json::value(stamp);
        return request("POST", "/api/draft/" + std::to_string(id) + "/save", json::serialize(json::object{{"stamp", given}}));
    }

    std::string original_;
};

TEST_F(StudioForge, DraftsAndSavedDictionariesAreGlyphforgesOwn) {
    start();
    // These widths are sent back as "fonts" for the drafts over a base, where Glyphforge reads the
    // same ones from sample-game.txt through --base-table.
    const json::object table = parsed(request("GET", "/api/table?file=sample-game.txt"));
    // Taken before any save and kept, so that it can serve below first as the valid stamp and then
    // as an outdated one.
    const std::string stamp = folderStamp();
    ASSERT_FALSE(stamp.empty());

    // All three drafts are drawn before the first save, while models/fonts.txd is still the
    // sample. This one and pager build on that dictionary, but fresh doesn't, and that decides
    // which of them can be saved later.
    const unsigned over = forgeLikeGlyphforge(
        json::object{{"file", "fonts/DejaVuSans.ttf"}, {"map", "russian"}, {"base", true}, {"em", {{"bank", 30}}},
                     {"fonts", table.at("fonts")}},
        "over", "--map russian --base models/fonts.txd --base-table sample-game.txt --em bank=30");
    const unsigned fresh = forgeLikeGlyphforge(json::object{{"file", "fonts/DejaVuSans.ttf"}, {"map", "russian"}, {"base", false}},
                                               "new", "--map russian");
    const unsigned pager = forgeLikeGlyphforge(
        json::object{{"file", "fonts/DejaVuSans.ttf"}, {"draw", "pager"}, {"base", true}, {"fonts", table.at("fonts")}},
        "pager", "--map game --font pager --base models/fonts.txd --base-table sample-game.txt");
    ASSERT_NE(over, 0u);
    ASSERT_NE(fresh, 0u);
    ASSERT_NE(pager, 0u);

    // The preview and Suggest draw from the draft they name.
    ASSERT_EQ(runLens(folder_, "preview over.txd over.txt --out over-preview.png").exitStatus, 0);
    ASSERT_EQ(runLens(folder_, "suggest over.txd over.txt --gap 1 --out over-suggested.txt").exitStatus, 0);
    // The same widths that Glyphlens has just read from over.txt, so both programs work from equal
    // input and a difference can only come from the draft or the drawing.
    const std::string widths = json::serialize(widthsOfText(folder_.file("over.txt")));
    const HttpAnswer preview =
        request("POST", "/api/preview", "{\"draft\":" + std::to_string(over) + ",\"font\":\"all\",\"fonts\":" + widths + "}");
    ASSERT_EQ(preview.status, 200) << preview.body;
    expectSameImage(decodePng(preview.body), readPng(folder_.file("over-preview.png")), "the draft's preview");
    const HttpAnswer suggested =
        request("POST", "/api/suggest", "{\"draft\":" + std::to_string(over) + ",\"gap\":1,\"fonts\":" + widths + "}");
    ASSERT_EQ(suggested.status, 200) << suggested.body;
    EXPECT_EQ(parsed(suggested).at("fonts"), widthsOfText(folder_.file("over-suggested.txt")));

    // Saved: the new dictionary, the old kept as .bak; the draft over the old
    // one is refused now that the dictionary changed.
    const HttpAnswer first = save(fresh, stamp);
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(parsed(first).at("backup"), "models/fonts.txd.bak");
    EXPECT_EQ(readFile(folder_.file("models/fonts.txd")), readFile(folder_.file("new.txd")));
    EXPECT_EQ(readFile(folder_.file("models/fonts.txd.bak")), original_);
    // There are two reasons to refuse. With the current stamp, the draft still rests on the
    // dictionary that was replaced; with the old stamp, the request itself is out of date as well.
    EXPECT_EQ(save(over, folderStamp()).status, 409);
    EXPECT_EQ(save(over, stamp).status, 409);
    EXPECT_EQ(readFile(folder_.file("models/fonts.txd")), readFile(folder_.file("new.txd")));

    // A second save keeps the one it replaces as .bak2, .bak untouched.
    const unsigned again = forgeLikeGlyphforge(json::object{{"file", "fonts/DejaVuSans.ttf"}, {"base", true}, {"em", {{"all", 24}}}},
                                               "again", "--map game --base models/fonts.txd --em all=24");
    // This draft was drawn after the first save, so its base is the dictionary now in place and
    // the current stamp is accepted, unlike for over.
    const HttpAnswer second = save(again, folderStamp());
    ASSERT_EQ(second.status, 200) << second.body;
    EXPECT_EQ(parsed(second).at("backup"), "models/fonts.txd.bak2");
    EXPECT_EQ(readFile(folder_.file("models/fonts.txd")), readFile(folder_.file("again.txd")));
    // The dictionary went from the original to new to again. Backups aren't rotated: the first
    // name goes on holding the original, and the second holds new, which this save replaced.
    EXPECT_EQ(readFile(folder_.file("models/fonts.txd.bak2")), readFile(folder_.file("new.txd")));
    EXPECT_EQ(readFile(folder_.file("models/fonts.txd.bak")), original_);
    // The answer carries the stamp of the file just written, so a client can save again without
    // asking for the folder first.
    EXPECT_EQ(parsed(second).at("stamp"), json::value(folderStamp()));
}

TEST_F(StudioForge, OtherFontsTheirFacesAxesAndDecimalSizesAreGlyphforgesOwn) {
    fs::copy_file("/usr/share/fonts/truetype/inter-vf/Inter.var.ttf", folder_.file("fonts/Inter.var.ttf"));
    fs::copy_file("/usr/share/fonts/truetype/inter-vf/Inter-italic.var.ttf", folder_.file("fonts/Inter-italic.var.ttf"));
    // This one goes to the top of the folder and not into fonts/, so a draft from each of the two
    // places is covered.
    fs::copy_file("/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf", folder_.file("Cantarell-Regular.otf"));
    start();
    EXPECT_NE(forgeLikeGlyphforge(json::object{{"file", "fonts/Inter.var.ttf"}, {"map", "russian"}, {"base", false},
                                               {"axis", {{"wght", 700}}}, {"em", {{"bank", 27.5}, {"heading", 30.25}}}},
                                  "inter", "--map russian --axis wght=700 --em bank=27.5 --em heading=30.25"),
              0u);
    // An italic's overhangs: glyphs shifted right, listed one by one.
    EXPECT_NE(forgeLikeGlyphforge(json::object{{"file", "fonts/Inter-italic.var.ttf"}, {"map", "russian"}, {"base", false}},
                                  "italic", "--map russian"),
              0u);
    // 27.5 and 30.25 above are exact in binary but 12.3 is not, so this size shows whether the
    // JSON number and the command-line text end up as the same value.
    EXPECT_NE(forgeLikeGlyphforge(json::object{{"file", "Cantarell-Regular.otf"}, {"face", 0}, {"base", true}, {"em", {{"pager", 12.3}}}},
                                  "cantarell", "--map game --face 0 --base models/fonts.txd --em pager=12.3"),
              0u);
    // The same weight that Inter takes is refused here, because this font has no such axis to set.
    const HttpAnswer noAxis = request("POST", "/api/forge", "{\"file\":\"Cantarell-Regular.otf\",\"axis\":{\"wght\":700}}");
    EXPECT_EQ(noAxis.status, 400) << noAxis.body;
    const HttpAnswer noFace = request("POST", "/api/forge", "{\"file\":\"Cantarell-Regular.otf\",\"face\":3}");
    EXPECT_EQ(noFace.status, 400) << noFace.body;
    const ProgramRun words = runForge(folder_, "Cantarell-Regular.otf --face 3 --map game --out x.txd --widths x.txt");
    // Only the first line of Glyphforge's errors is compared. If there is no line break, find()
    // gives npos and substr() takes the whole text.
    EXPECT_EQ(parsed(noFace).at("error"), json::value(words.errors.substr(0, words.errors.find('\n')))) << "Glyphforge's words";
}

TEST_F(StudioForge, AChangedDictionaryIsNeverOverwritten) {
    start();
    const std::string stamp = folderStamp();
    // Drawn without a base, so the draft doesn't depend on the dictionary and the refusals below
    // come from the stamp alone.
    const HttpAnswer drawn = request("POST", "/api/forge", "{\"file\":\"fonts/DejaVuSans.ttf\",\"base\":false}");
    ASSERT_EQ(drawn.status, 200) << drawn.body;
    const std::string id = std::to_string(parsed(drawn).at("draft").to_number<unsigned>());
    // One added byte is enough: the stamp has to notice a change however small.
    const std::string changed = original_ + "x";
    writeFile(folder_.file("models/fonts.txd"), changed);
    const HttpAnswer refused = save(static_cast<unsigned>(std::stoul(id)), stamp);
    EXPECT_EQ(refused.status, 409) << refused.body;
    EXPECT_EQ(save(static_cast<unsigned>(std::stoul(id)), "").status, 409) << "null: only for a folder without one";
    EXPECT_EQ(readFile(folder_.file("models/fonts.txd")), changed);
    // A refused save must stop before it makes a backup, not only before it writes the dictionary.
    EXPECT_FALSE(fs::exists(folder_.file("models/fonts.txd.bak")));

    // A folder without a dictionary takes one with a null stamp, and has no backup.
    fs::remove(folder_.file("models/fonts.txd"));
    EXPECT_EQ(folderStamp(), "");
    // The two refusals haven't used up the draft, and without a base it needs no dictionary to be
    // there.
    const HttpAnswer saved = save(static_cast<unsigned>(std::stoul(id)), "");
    ASSERT_EQ(saved.status, 200) << saved.body;
    // The key must be present and null; at() would throw if it were left out.
    EXPECT_EQ(parsed(saved).at("backup"), nullptr);
    EXPECT_TRUE(fs::exists(folder_.file("models/fonts.txd")));
}

TEST_F(StudioForge, UploadsAreStoredOnceAndOnlyFonts) {
    writeFile(folder_.file("Top.TTF"), readFile(kDejaVu));
    writeFile(folder_.file("fonts/notes.txt"), "not listed");
    start();
    const std::string font = readFile(kDejaVu);
    // Larger than any other request may be: a font of a few MiB is common.
    const std::string large = font + std::string(3u << 20, '\0');
    const HttpAnswer stored = request("PUT", "/api/font?name=My%20Font.ttf", large);
    ASSERT_EQ(stored.status, 200) << stored.body;
    EXPECT_EQ(parsed(stored).at("file"), "fonts/My Font.ttf");
    EXPECT_EQ(readFile(folder_.file("fonts/My Font.ttf")), large);

    EXPECT_EQ(request("PUT", "/api/font?name=My%20Font.ttf", font).status, 409);
    EXPECT_EQ(readFile(folder_.file("fonts/My Font.ttf")), large) << "never replaced";
    const HttpAnswer noFont = request("PUT", "/api/font?name=broken.otf", "this is no font at all");
    EXPECT_EQ(noFont.status, 400) << noFont.body;
    EXPECT_NE(parsed(noFont).at("error").get_string().find("broken.otf"), std::string::npos) << noFont.body;
    EXPECT_FALSE(fs::exists(folder_.file("fonts/broken.otf")));
    for (const char* name : {"..%2Fout.ttf", "font.txt", ".hidden.ttf", "a%2Fb.ttf"}) {
        EXPECT_EQ(request("PUT", std::string("/api/font?name=") + name, font).status, 400) << name;
    }
    EXPECT_EQ(request("PUT", "/api/font", font).status, 400);
    // Another site's page cannot upload, as it cannot POST.
    const HttpAnswer foreign = exchange(studio_->port(), rawRequest("PUT", "/api/font?name=site.ttf",
                                                                  {"Host: " + studio_->host(), "X-Glyphstudio-Token: " + studio_->token(),
                                                                   "Origin: http://example.com"},
                                                                  font));
    EXPECT_EQ(foreign.status, 403) << foreign.body;
    EXPECT_FALSE(fs::exists(folder_.file("fonts/site.ttf")));
    const HttpAnswer huge = request("PUT", "/api/font?name=huge.ttf", std::string((64u << 20) + 1, '\0'));
    EXPECT_EQ(huge.status, 413);
    EXPECT_NE(huge.body.find("larger than 64 MiB"), std::string::npos) << huge.body;
    EXPECT_FALSE(fs::exists(folder_.file("fonts/huge.ttf")));
    const HttpAnswer largeForge = request("POST", "/api/forge", std::string((1u << 20) + 1, ' '));
    EXPECT_EQ(largeForge.status, 413) << "the other requests keep 1 MiB";
    EXPECT_NE(largeForge.body.find("larger than 1 MiB"), std::string::npos) << largeForge.body;

    const json::object folder = parsed(request("GET", "/api/folder"));
    EXPECT_EQ(folder.at("fontFiles"), (json::array{"Top.TTF", "fonts/DejaVuSans.ttf", "fonts/My Font.ttf"}));
}

// The names in folder that do not end in ".tmp" (what a kill may leave behind).
std::vector<std::string> realNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".tmp") != 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A file size limit kills the program with SIGXFSZ in the middle of a write:
// a kill during an upload or a backup leaves no part of a file under its name.
TEST_F(StudioForge, AKillDuringAnUploadOrABackupLeavesNoHalfFile) {
    if (!isNativeProgram()) GTEST_SKIP() << "the size limit and its signal are the shell's";
    const std::string limit = "ulimit -f 2048; ";  // 2 MiB
    start(limit);
    const std::string large = readFile(kDejaVu) + std::string(3u << 20, '\0');
    const HttpAnswer cut = request("PUT", "/api/font?name=cut.ttf", large);
    EXPECT_EQ(cut.status, 0) << cut.body;
    EXPECT_EQ(studio_->waitForExit(10), 128 + SIGXFSZ);
    EXPECT_EQ(realNamesIn(folder_.file("fonts")), std::vector<std::string>{"DejaVuSans.ttf"});

    // A dictionary of 3 MiB: its backup is cut the same way.
    const std::string dictionary = original_ + std::string(3u << 20, 'x');
    writeFile(folder_.file("models/fonts.txd"), dictionary);
    start(limit);
    const std::string stamp = folderStamp();
    ASSERT_NE(stamp, "");
    const HttpAnswer drawn = request("POST", "/api/forge", "{\"file\":\"fonts/DejaVuSans.ttf\",\"base\":false}");
    ASSERT_EQ(drawn.status, 200) << drawn.body;
    EXPECT_EQ(save(parsed(drawn).at("draft").to_number<unsigned>(), stamp).status, 0);
    EXPECT_EQ(studio_->waitForExit(10), 128 + SIGXFSZ);
    EXPECT_EQ(realNamesIn(folder_.file("models")), std::vector<std::string>{"fonts.txd"});
    EXPECT_EQ(readFile(folder_.file("models/fonts.txd")), dictionary);

    // Started again, it lists no half font and takes the upload whole.
    start();
    EXPECT_EQ(parsed(request("GET", "/api/folder")).at("fontFiles"), (json::array{"fonts/DejaVuSans.ttf"}));
    ASSERT_EQ(request("PUT", "/api/font?name=cut.ttf", large).status, 200);
    EXPECT_EQ(readFile(folder_.file("fonts/cut.ttf")), large);
}

// A save never writes through a link: not models/fonts.txd that is one, not
// a models folder that is one; what they point to stays as it was.
// A write that stops short (a file size limit, as a full disk stops it) is
// refused with the system's reason on both platforms, and leaves no file.
TEST_F(StudioForge, AWriteThatStopsShortSaysTheSystemsReason) {
    start("trap '' XFSZ; ulimit -f 2048; ");
    const std::string large = readFile(kDejaVu) + std::string(3u << 20, '\0');
    const HttpAnswer cut = request("PUT", "/api/font?name=cut.ttf", large);
    EXPECT_EQ(cut.status, 400) << cut.body;
    // Under Wine the write stops short without an error of the system's: a full disk's.
    const std::string reason = isNativeProgram() ? "File too large" : "No space left on device";
    EXPECT_EQ(std::string(parsed(cut).at("error").get_string()), "[Error] fonts/cut.ttf: cannot be written: " + reason);
    EXPECT_EQ(realNamesIn(folder_.file("fonts")), std::vector<std::string>{"DejaVuSans.ttf"});
}

TEST_F(StudioForge, TheSaveRefusesLinksToTheDictionary) {
    if (!isNativeProgram()) GTEST_SKIP() << "symbolic links as Linux makes them";
    ScratchDir elsewhere;
    fs::create_directory(elsewhere.file("models"));
    fs::rename(folder_.file("models/fonts.txd"), elsewhere.file("models/fonts.txd"));
    fs::create_symlink(elsewhere.file("models/fonts.txd"), folder_.file("models/FONTS.TXD"));
    start();
    const HttpAnswer drawn = request("POST", "/api/forge", "{\"file\":\"fonts/DejaVuSans.ttf\",\"base\":false}");
    ASSERT_EQ(drawn.status, 200) << drawn.body;
    const unsigned id = parsed(drawn).at("draft").to_number<unsigned>();
    const HttpAnswer file = save(id, folderStamp());
    EXPECT_EQ(file.status, 400) << file.body;
    EXPECT_EQ(parsed(file).at("error"), "[Error] models/FONTS.TXD: is a link out of the folder; nothing was written");

    fs::remove_all(folder_.file("models"));
    fs::create_directory_symlink(elsewhere.file("models"), folder_.file("models"));
    const HttpAnswer folder = save(id, folderStamp());
    EXPECT_EQ(folder.status, 400) << folder.body;
    EXPECT_EQ(parsed(folder).at("error"), "[Error] models: is a link out of the folder; nothing was written");
    EXPECT_EQ(save(id, "").status, 400) << "nor is one made through it";
    EXPECT_EQ(readFile(elsewhere.file("models/fonts.txd")), original_);
    EXPECT_EQ(realNamesIn(elsewhere.file("models")), std::vector<std::string>{"fonts.txd"});
}

// The dictionary is read and hashed again only when its size or change time
// moved, or it changed in the last seconds (a change in the same tick of the
// clock keeps the time).
TEST_F(StudioForge, TheDictionaryIsReadAgainOnlyWhenItsSizeOrTimeMoved) {
    const std::string path = folder_.file("models/fonts.txd");
    const auto past = fs::last_write_time(path) - std::chrono::hours(1);
    fs::last_write_time(path, past);
    start();
    const std::string first = folderStamp();
    ASSERT_NE(first, "");
    // The same size and time: taken as unchanged, not read.
    std::string changed = original_;
    changed[changed.size() - 1] = static_cast<char>(changed.back() ^ 1);
    writeFile(path, changed);
    fs::last_write_time(path, past);
    EXPECT_EQ(folderStamp(), first);
    // Another time: read again.
    fs::last_write_time(path, past + std::chrono::seconds(1));
    const std::string second = folderStamp();
    EXPECT_NE(second, first);
    // A time of just now is never trusted.
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(path, now);
    EXPECT_EQ(folderStamp(), second);
    writeFile(path, original_);
    fs::last_write_time(path, now);
    EXPECT_EQ(folderStamp(), first);
}

// The 32-bit build over a dictionary of 260 MB: drafts are dropped, oldest
// first, before each new drawing, so that drawing after drawing succeeds.
TEST_F(StudioForge, DraftsOverAHugeDictionaryKeepWorking) {
    if (isNativeProgram()) GTEST_SKIP() << "the 32-bit Windows build's address space is what runs short";
    const std::vector<unsigned char> palette(1024, 0);
    std::vector<TxdTexture> textures = {texturePal8("font2", 1024, 1024, palette, std::vector<unsigned char>(1024 * 1024, 0)),
                                        texturePal8("pager", 256, 256, palette, std::vector<unsigned char>(256 * 256, 0)),
                                        texturePal8("font1", 512, 512, palette, std::vector<unsigned char>(512 * 512, 0))};
    for (int i = 0; i < 250; ++i) {
        textures.push_back(texturePal8("extra" + std::to_string(i), 1024, 1024, palette,
                                       std::vector<unsigned char>(1024 * 1024, static_cast<unsigned char>(i))));
    }
    writeFile(folder_.file("models/fonts.txd"), makeTxd(textures));
    textures.clear();
    start();
    for (int drawing = 0; drawing < 5; ++drawing) {
        const HttpAnswer drawn = request("POST", "/api/forge", "{\"file\":\"fonts/DejaVuSans.ttf\",\"base\":true}");
        ASSERT_EQ(drawn.status, 200) << "drawing " << drawing << ": " << drawn.body;
        const unsigned id = parsed(drawn).at("draft").to_number<unsigned>();
        EXPECT_EQ(request("GET", "/api/draft/" + std::to_string(id) + "/texture/bank.png").status, 200) << drawing;
    }
}

TEST_F(StudioForge, AFontsFolderInAnyCaseIsListedAndWrittenIntoAndCollectionsOfEitherKindTaken) {
    fs::rename(folder_.file("fonts"), folder_.file("Fonts"));
    fs::copy_file(kDejaVu, folder_.file("Fonts/Same.otc"));
    start();
    const std::string font = readFile(kDejaVu);
    const HttpAnswer stored = request("PUT", "/api/font?name=Other.otc", font);
    ASSERT_EQ(stored.status, 200) << stored.body;
    EXPECT_EQ(parsed(stored).at("file"), "Fonts/Other.otc");
    EXPECT_EQ(readFile(folder_.file("Fonts/Other.otc")), font);
    EXPECT_FALSE(fs::exists(folder_.file("fonts"))) << "no second folder beside Fonts";
    const json::object folder = parsed(request("GET", "/api/folder"));
    EXPECT_EQ(folder.at("fontFiles"), (json::array{"Fonts/DejaVuSans.ttf", "Fonts/Other.otc", "Fonts/Same.otc"}));
    const HttpAnswer drawn = request("POST", "/api/forge", "{\"file\":\"Fonts/Same.otc\",\"base\":false}");
    EXPECT_EQ(drawn.status, 200) << drawn.body;
}

TEST_F(StudioForge, OverTheDictionaryWithoutWidthsTheFolderTargetsAreTakenOrTheDraftRefused) {
    fs::remove(folder_.file("IntrvlAddr.dat"));
    start();
    const HttpAnswer refused = request("POST", "/api/forge", "{\"file\":\"fonts/DejaVuSans.ttf\",\"base\":true}");
    EXPECT_EQ(refused.status, 400) << refused.body;
    EXPECT_EQ(parsed(refused).at("error"),
              "[Error] models/fonts.txd: the widths of the slots not drawn are needed: send them as \"fonts\" (no IntrvlAddr.dat "
              "here names an executable that holds them); nothing was drawn");
    const HttpAnswer withWidths = request("POST", "/api/forge", "{\"file\":\"fonts/DejaVuSans.ttf\",\"base\":true,\"fonts\":" +
                                                                    json::serialize(widthsOfText(folder_.file("sample-game.txt"))) + "}");
    EXPECT_EQ(withWidths.status, 200) << withWidths.body;
}

TEST_F(StudioForge, BadValuesAreRefusedInGlyphforgesWords) {
    start();
    const std::vector<std::pair<std::string, int>> cases = {
        {"{}", 400},
        {"{\"file\":\"../DejaVuSans.ttf\"}", 400},
        {"{\"file\":\"models/fonts.txd\"}", 400},
        {"{\"file\":\"fonts/none.ttf\"}", 404},
        {"{\"file\":\"fonts/DejaVuSans.ttf\",\"draw\":\"all three\"}", 400},
        {"{\"file\":\"fonts/DejaVuSans.ttf\",\"em\":{\"bank\":0}}", 400},
        {"{\"file\":\"fonts/DejaVuSans.ttf\",\"em\":{\"bank\":2000}}", 400},
        {"{\"file\":\"fonts/DejaVuSans.ttf\",\"em\":{\"banks\":20}}", 400},
        // A name is the whole string, as the preview's "font" is.
        {"{\"file\":\"fonts/DejaVuSans.ttf\",\"draw\":\"bank\\u0000x\"}", 400},
        {"{\"file\":\"fonts/DejaVuSans.ttf\",\"em\":{\"bank\\u0000x\":20}}", 400},
        {"{\"file\":\"fonts/DejaVuSans.ttf\",\"map\":\"klingon\"}", 404},
        {"{\"file\":\"fonts/DejaVuSans.ttf\",\"base\":\"yes\"}", 400},
        {"{\"file\":\"fonts/DejaVuSans.ttf\",\"fonts\":[1,2,3]}", 400},
    };
    for (const auto& item : cases) {
        const HttpAnswer answer = request("POST", "/api/forge", item.first);
        EXPECT_EQ(answer.status, item.second) << item.first << " → " << answer.body;
        EXPECT_TRUE(parsed(answer).contains("error")) << item.first;
    }
    // Every request so far was refused, so this test has no drafts and 7 names none. An id that
    // isn't a number gets the same 404, not a 400.
    EXPECT_EQ(request("GET", "/api/draft/7/texture/bank.png").status, 404);
    EXPECT_EQ(request("GET", "/api/draft/x/texture/bank.png").status, 404);
    // Font and widths are valid here, which leaves the unknown draft as the only reason to refuse.
    EXPECT_EQ(request("POST", "/api/preview", "{\"draft\":7,\"font\":\"bank\",\"fonts\":" +
                                                   json::serialize(widthsOfText(folder_.file("sample-game.txt"))) + "}")
                  .status,
              404);
    // Over a folder without a dictionary there is nothing to draw over.
    fs::remove(folder_.file("models/fonts.txd"));
    // The font exists, so the 404 is about the absent base dictionary.
    EXPECT_EQ(request("POST", "/api/forge", "{\"file\":\"fonts/DejaVuSans.ttf\",\"base\":true}").status, 404);
    EXPECT_EQ(readFile(folder_.file("fonts/DejaVuSans.ttf")), readFile(kDejaVu));
}

TEST_F(StudioForge, OnlyTheLastFourDraftsAreKept) {
    start();
    std::vector<unsigned> ids;
    for (int i = 0; i < 5; ++i) {
        const HttpAnswer drawn = request("POST", "/api/forge", "{\"file\":\"fonts/DejaVuSans.ttf\",\"draw\":\"pager\"}");
        ASSERT_EQ(drawn.status, 200) << drawn.body;
        // Kept in the order of drawing, so ids[0] is the oldest. The checks use the ids as
        // returned and don't assume that they are consecutive.
        ids.push_back(parsed(drawn).at("draft").to_number<unsigned>());
    }
    // Five drafts with room for four means that exactly one has to go, the oldest. The loop then
    // makes sure that ids[1] to ids[4] are all still served.
    EXPECT_EQ(request("GET", "/api/draft/" + std::to_string(ids[0]) + "/texture/pager.png").status, 404);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(request("GET", "/api/draft/" + std::to_string(ids[i]) + "/texture/pager.png").status, 200);
    }
}

}  // namespace

namespace {

// A font every letter of which takes FreeType a while at a large size (a
// zigzag of points across the whole glyph), each glyph well within the
// caps and the time a glyph may take: BANK drawn from it at 1024 pixels per
// em takes about 5 s.
std::string slowFont(int points) {
    TtfFont font;
    font.longOffsets = true;
    font.glyphs.push_back(TtfGlyph{{}, {}, 500, {}});
    std::vector<TtfPoint> zigzag;
    for (int i = 0; i < points; ++i) {
        zigzag.push_back(TtfPoint{static_cast<std::int16_t>(i % 2 == 0 ? 50 : 950), static_cast<std::int16_t>(50 + i * 900 / points), true});
    }
    for (const char* letter = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"; *letter != '\0'; ++letter) {
        font.glyphs.push_back(TtfGlyph{{zigzag}, {}, 1000, {}});
        font.characters.push_back({static_cast<std::uint32_t>(*letter), static_cast<std::uint16_t>(font.glyphs.size() - 1)});
    }
    return makeTtf(font);
}

}  // namespace

// A forge is drawn off the thread that serves: while a slow one is drawn
// the folder is answered at once; a forge waiting behind it is answered 409
// when a newer one comes; a cancel ends the one drawn and the one waiting,
// each answered 409; the next forge is drawn as ever.
TEST_F(StudioForge, OtherRequestsAreAnsweredWhileAForgeIsDrawn) {
    writeFile(folder_.file("fonts/slow.ttf"), slowFont(300));
    start();
    const auto inBackground = [this](const json::object& options) {
        return std::async(std::launch::async, [this, options] { return request("POST", "/api/forge", json::serialize(options)); });
    };
    auto slow = inBackground(json::object{{"file", "fonts/slow.ttf"}, {"base", false}, {"draw", "bank"}, {"em", {{"all", 1024}}}});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(request("GET", "/api/folder").status, 200);
    const double folderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    ASSERT_EQ(slow.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "the slow forge is still drawn: " << slow.get().body;
    EXPECT_LT(folderSeconds, 1.0);

    auto replaced = inBackground(json::object{{"file", "fonts/DejaVuSans.ttf"}, {"base", false}});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto newest = inBackground(json::object{{"file", "fonts/DejaVuSans.ttf"}, {"base", false}, {"em", {{"all", 20}}}});
    const HttpAnswer replacedAnswer = replaced.get();
    EXPECT_EQ(replacedAnswer.status, 409);
    EXPECT_EQ(parsed(replacedAnswer).at("error"),
              "replaced by a newer drawing: only the newest one asked for is drawn after the one being drawn");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(slow.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "the slow forge is still drawn";
    EXPECT_EQ(request("POST", "/api/forge/cancel", "{}").status, 200);
    const auto cancelled = std::chrono::steady_clock::now();
    for (HttpAnswer answer : {slow.get(), newest.get()}) {
        EXPECT_EQ(answer.status, 409) << answer.body;
        EXPECT_EQ(parsed(answer).at("error"), "the drawing was cancelled; nothing was drawn");
    }
    // At the next glyph: uncancelled, the slow forge takes seconds more.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - cancelled).count(), 1.5);
    const HttpAnswer drawn = request("POST", "/api/forge", json::serialize(json::object{{"file", "fonts/DejaVuSans.ttf"}, {"base", false}}));
    EXPECT_EQ(drawn.status, 200) << drawn.body;
    EXPECT_TRUE(parsed(drawn).contains("draft"));
}
