// Glyphstudio writing the translator's files over HTTP, as the page does: the
// character maps as it labels with them, a map file saved, and a text file
// edited and saved in the stamp-and-409 way of the tables, the old one kept.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "gxt_builder.h"
#include "studio_client.h"
#include "studio_fixture.h"
#include "table_samples.h"
#include "txd_builder.h"

using namespace testsupport;
namespace fs = std::filesystem;
namespace json = boost::json;

namespace {

class StudioTextFiles : public StudioTest {
protected:
    json::value answerOf(const std::string& method, const std::string& target, const std::string& body, int status) {
        const HttpAnswer answer = request(method, target, body);
        EXPECT_EQ(answer.status, status) << method << " " << target << " " << body << ": " << answer.body;
        boost::system::error_code error;
        json::value value = json::parse(answer.body, error);
        EXPECT_FALSE(error) << answer.body;
        return value;
    }
    std::string errorOf(const std::string& method, const std::string& target, const std::string& body, int status) {
        const json::value value = answerOf(method, target, body, status);
        return value.is_object() && value.as_object().contains("error") ? std::string(value.at("error").as_string()) : "";
    }
};

std::int64_t at(const json::value& array, int code) { return array.at(code - 32).as_int64(); }

}  // namespace

TEST_F(StudioTextFiles, MapsAreListedAndReadAsThePageLabelsWithThem) {
    fs::create_directory(folder_.file("models"));
    writeFile(folder_.file("models/fonts.txd"), whiteFontsTxd('Q' - 32));  // BANK's Q empty
    writeFile(folder_.file("polish.map"), "128 U+015A\n136 U+00D3\n151 U+015B\n81 U+0051\n");
    writeFile(folder_.file("twice.map"), "128 U+0104\n129 U+0104\n");
    writeFile(folder_.file("notes.txt"), "not a map");
    start();
    const json::value folder = answerOf("GET", "/api/folder", "", 200);
    EXPECT_EQ(json::serialize(folder.at("mapFiles")), "[\"polish.map\",\"twice.map\"]");
    EXPECT_EQ(folder.at("maps").at(2).at("name"), "polish");

    const json::value polish = answerOf("GET", "/api/map?name=polish", "", 200);
    EXPECT_TRUE(polish.at("stamp").is_null());
    EXPECT_EQ(at(polish.at("characters"), 128), 0x15A);
    EXPECT_EQ(at(polish.at("characters"), 160), 0x17C);
    EXPECT_EQ(at(polish.at("characters"), 143), 0);  // the game's Ó: Ó is 136
    EXPECT_EQ(at(polish.at("written"), 65), 'A');

    // A map file: ASCII and the game's letters where it names none; the
    // game's Ó, whose letter it moved to 136, written as an escape.
    const json::value file = answerOf("GET", "/api/map?name=polish.map", "", 200);
    EXPECT_EQ(std::string(file.at("stamp").as_string()).rfind("43-", 0), 0u);
    EXPECT_EQ(at(file.at("characters"), 65), 'A');
    EXPECT_EQ(at(file.at("characters"), 129), 0xC1);
    EXPECT_EQ(at(file.at("characters"), 143), 0);
    EXPECT_EQ(at(file.at("written"), 136), 0xD3);
    EXPECT_EQ(json::serialize(file.at("named")), "[81,128,136,151]");
    EXPECT_EQ(json::serialize(file.at("twice")), "[]");
    // Its Q has no glyph in BANK.
    EXPECT_EQ(json::serialize(file.at("noGlyph").at("bank")), "[81]");
    EXPECT_EQ(json::serialize(file.at("noGlyph").at("heading")), "[]");

    const json::value twice = answerOf("GET", "/api/map?name=twice.map", "", 200);
    EXPECT_EQ(json::serialize(twice.at("twice")), "[{\"character\":260,\"codes\":[128,129]}]");
    EXPECT_EQ(at(twice.at("written"), 128), 0x104);
    EXPECT_EQ(at(twice.at("written"), 129), 0);  // Ą reads back as 128

    EXPECT_EQ(request("GET", "/api/map?name=notes.txt").status, 400);
    EXPECT_EQ(request("GET", "/api/map?name=missing.map").status, 404);
    EXPECT_EQ(request("GET", "/api/map?name=..%2Fx.map").status, 400);
}

TEST_F(StudioTextFiles, AMapFileIsSavedNewOrOverTheOneReadWithABackup) {
    start();
    const std::string characters = "\"characters\":[[128,346],[151,347],[35,35]]";
    json::value saved = answerOf("POST", "/api/map", "{\"name\":\"pl.map\",\"stamp\":null," + characters + "}", 200);
    const std::string written =
        "# A map file saved by Glyphstudio: the character each of the game's codes shows, CODE U+XXXX.\n"
        "# Codes not named keep the game's own characters.\n"
        "35 U+0023  # #\n128 U+015A  # \xC5\x9A\n151 U+015B  # \xC5\x9B\n";
    EXPECT_EQ(readFile(folder_.file("pl.map")), written);
    EXPECT_TRUE(saved.at("backup").is_null());
    // Read back as it was saved.
    const json::value read = answerOf("GET", "/api/map?name=pl.map", "", 200);
    EXPECT_EQ(read.at("stamp"), saved.at("stamp"));
    EXPECT_EQ(at(read.at("characters"), 128), 346);

    // A new one over it: 409. With its stamp: replaced, the old kept.
    EXPECT_EQ(errorOf("POST", "/api/map", "{\"name\":\"pl.map\",\"stamp\":null," + characters + "}", 409), "pl.map exists already");
    const std::string stamp = std::string(saved.at("stamp").as_string());
    saved = answerOf("POST", "/api/map", "{\"name\":\"pl.map\",\"stamp\":\"" + stamp + "\",\"characters\":[[128,260]]}", 200);
    EXPECT_EQ(saved.at("backup"), "pl.map.bak");
    EXPECT_EQ(readFile(folder_.file("pl.map.bak")), written);
    EXPECT_NE(readFile(folder_.file("pl.map")).find("128 U+0104"), std::string::npos);
    // The old stamp again: the file changed since.
    EXPECT_EQ(errorOf("POST", "/api/map", "{\"name\":\"pl.map\",\"stamp\":\"" + stamp + "\",\"characters\":[]}", 409),
              "pl.map changed on disk since it was read");

    const char* refused[] = {
        "{\"name\":\"x.txt\",\"stamp\":null,\"characters\":[]}",
        "{\"name\":\"../x.map\",\"stamp\":null,\"characters\":[]}",
        "{\"name\":\"x.map\",\"characters\":[]}",
        "{\"name\":\"x.map\",\"stamp\":null,\"characters\":[[31,65]]}",
        "{\"name\":\"x.map\",\"stamp\":null,\"characters\":[[65,55296]]}",
        "{\"name\":\"x.map\",\"stamp\":null,\"characters\":[[65,66],[65,67]]}",
        "{\"name\":\"x.map\",\"stamp\":null,\"characters\":[65]}",
    };
    for (const char* body : refused) EXPECT_EQ(request("POST", "/api/map", body).status, 400) << body;
    EXPECT_FALSE(fs::exists(folder_.file("x.map")));
}

TEST_F(StudioTextFiles, AnEditedTextFileIsSavedAsGxtBuildWritesItWithTheOldOneKept) {
    fs::create_directory(folder_.file("TEXT"));
    // Keys sorted, texts laid out otherwise; the Polish release's Ś at 128.
    const std::string original = makeGxt({{"DEAD", {'J', 'E', 'S', 'T', 'E', 128}}, {"HI", {'H', 'i'}}}, {1, 0});
    writeFile(folder_.file("TEXT/polish.gxt"), original);
    writeFile(folder_.file("unsorted.gxt"), makeGxt({{"ZED", {'z'}}, {"ALPHA", {'a'}}, {"\xE9t\xE9", {'e'}}}));
    start();
    const json::value unsorted = answerOf("GET", "/api/gxt?file=unsorted.gxt", "", 200);
    EXPECT_EQ(json::serialize(unsorted.at("keys")),
              "[{\"kind\":\"unsorted\",\"key\":\"ALPHA\",\"before\":\"ZED\"},"
              "{\"kind\":\"not-ascii\",\"key\":\"\\\\x{E9}t\\\\x{E9}\",\"before\":\"\"}]");
    // A key past ASCII is asked for as it is listed.
    EXPECT_EQ(unsorted.at("entries").at(2).at("key"), "\\x{E9}t\\x{E9}");
    const json::value laid = answerOf("POST", "/api/layout", "{\"fonts\":" + fontsJson(testsamples::uniformTable(16)) +
                                      ",\"style\":\"help\",\"gxt\":\"unsorted.gxt\",\"key\":\"\\\\x{E9}t\\\\x{E9}\"}", 200);
    EXPECT_EQ(laid.at("lines").at(0).at("glyphs").at(0).at("code"), 'e');

    const json::value read = answerOf("GET", "/api/gxt?file=TEXT%2Fpolish.gxt", "", 200);
    const std::string stamp(read.at("stamp").as_string());
    // Saved unchanged, in the texts' order: the same bytes; the old kept.
    const std::string same = "{\"file\":\"TEXT/polish.gxt\",\"stamp\":\"" + stamp + "\",\"map\":\"polish\",\"entries\":["
                             "{\"key\":\"HI\",\"text\":\"Hi\"},{\"key\":\"DEAD\",\"text\":\"JESTE\xC5\x9A\"}]}";
    json::value saved = answerOf("POST", "/api/gxt", same, 200);
    EXPECT_EQ(readFile(folder_.file("TEXT/polish.gxt")), original);
    EXPECT_EQ(saved.at("backup"), "TEXT/polish.gxt.bak");
    EXPECT_EQ(saved.at("size"), original.size());
    EXPECT_EQ(readFile(folder_.file("TEXT/polish.gxt.bak")), original);

    // Edited: one text changed, one new, one deleted; \x{} for a code of its own.
    const std::string edited = "{\"file\":\"TEXT/polish.gxt\",\"stamp\":\"" + std::string(saved.at("stamp").as_string()) +
                               "\",\"map\":\"polish\",\"entries\":[{\"key\":\"NEW\",\"text\":\"\xC5\xBB\\\\x{402}\"},"
                               "{\"key\":\"DEAD\",\"text\":\"NIE\"}]}";
    saved = answerOf("POST", "/api/gxt", edited, 200);
    EXPECT_EQ(readFile(folder_.file("TEXT/polish.gxt")),
              makeGxt({{"DEAD", {'N', 'I', 'E'}}, {"NEW", {137, 0x402}}}, {1, 0}));
    EXPECT_EQ(saved.at("backup"), "TEXT/polish.gxt.bak2");
    EXPECT_EQ(readFile(folder_.file("TEXT/polish.gxt.bak")), original);
    // The stamp read before the edit no longer holds.
    EXPECT_EQ(errorOf("POST", "/api/gxt", same, 409), "TEXT/polish.gxt changed on disk since it was read");

    // The codes themselves, as the page sends them; a bad code refused.
    const std::string asCodes = "{\"file\":\"TEXT/polish.gxt\",\"stamp\":\"" + std::string(saved.at("stamp").as_string()) +
                                "\",\"entries\":[{\"key\":\"B\",\"codes\":[143,1026]},{\"key\":\"A\",\"text\":\"a\"}]}";
    EXPECT_EQ(errorOf("POST", "/api/gxt", "{\"file\":\"x.gxt\",\"stamp\":null,\"entries\":[{\"key\":\"B\",\"codes\":[0]}]}", 400),
              "entry 1 (B): a code is not 1 to 65535");
    saved = answerOf("POST", "/api/gxt", asCodes, 200);
    EXPECT_EQ(readFile(folder_.file("TEXT/polish.gxt")), makeGxt({{"A", {'a'}}, {"B", {143, 0x402}}}, {1, 0}));

    // A new file: only where none is.
    EXPECT_EQ(request("POST", "/api/gxt", "{\"file\":\"new.gxt\",\"stamp\":null,\"entries\":[{\"key\":\"A\",\"text\":\"a\"}]}").status, 200);
    EXPECT_EQ(readFile(folder_.file("new.gxt")), makeGxt({{"A", {'a'}}}));
    EXPECT_EQ(request("POST", "/api/gxt", "{\"file\":\"new.gxt\",\"stamp\":null,\"entries\":[]}").status, 409);

    // Refused, and nothing written: bad entries, a file larger than the game reads.
    const std::string big(131100, 'A');
    const std::pair<std::string, std::string> refused[] = {
        {"{\"file\":\"bad.gxt\",\"stamp\":null,\"entries\":[{\"key\":\"a b\",\"text\":\"x\"}]}",
         "entry 1 (a b): the key \"a\\x{20}b\" is not 1 to 7 of A-Z, 0-9 and _"},
        {"{\"file\":\"bad.gxt\",\"stamp\":null,\"entries\":[{\"key\":\"A\",\"text\":\"x\"},{\"key\":\"A\",\"text\":\"y\"}]}",
         "the key A is given twice"},
        {"{\"file\":\"bad.gxt\",\"stamp\":null,\"map\":\"polish\",\"entries\":[{\"key\":\"A\",\"text\":\"\xC3\x80\"}]}",
         "entry 1 (A): \"\xC3\x80\" (U+00C0) has no code in the map: write it \\x{HEX}, or map it"},
        {"{\"file\":\"bad.gxt\",\"stamp\":null,\"entries\":[{\"key\":\"A\",\"text\":\"two\\nlines\"}]}",
         "A: a text holds no line end (the game breaks no line on one)"},
        {"{\"file\":\"bad.gxt\",\"stamp\":null,\"entries\":[{\"key\":\"A\",\"text\":\"" + big + "\"}]}",
         "the text file would be 262230 bytes, 86 bytes over the 262144 (256 KiB) the game reads: shorten the texts; "
         "nothing was written"},
        {"{\"file\":\"../bad.gxt\",\"stamp\":null,\"entries\":[]}",
         "\"file\" must be a text file of the folder, or a new NAME.gxt in it"},
        {"{\"file\":\"other/bad.gxt\",\"stamp\":null,\"entries\":[]}",
         "\"file\" must be a text file of the folder, or a new NAME.gxt in it"},
    };
    for (const auto& c : refused) EXPECT_EQ(errorOf("POST", "/api/gxt", c.first, 400), c.second);
    EXPECT_FALSE(fs::exists(folder_.file("bad.gxt")));
}
