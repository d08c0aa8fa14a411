// The server's decisions without a socket: the access rules, the routes, the
// names and values it accepts, and the answers it builds from a folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "content_stamp.h"
#include "http_exchange.h"
#include "prop_text_writer.h"
#include "request_handler.h"
#include "request_target.h"
#include "scratch.h"
#include "table_name.h"
#include "table_samples.h"
#include "utf8_text.h"

using namespace testsupport;

namespace {

// The tests give this token and port both to the state and to the requests; a change of kHost's
// port needs the same change in SetUp.
const char* const kToken = "0123456789abcdef0123456789abcdef";
const char* const kHost = "127.0.0.1:4711";

// Each case works in a fresh folder, which the handlers see as the game folder.
class RequestHandling : public ::testing::Test {
protected:
    // The handlers open files by names relative to the working directory, which belongs to the
    // whole process. Cases therefore cannot run side by side in one process, and each has to
    // restore the old directory.
    void SetUp() override {
        ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
        ASSERT_EQ(chdir(folder_.path().string().c_str()), 0);
        state_.token = kToken;
        state_.port = 4711;
        state_.folder = folder_.path().string();
    }
    // Runs before folder_ is destroyed, so the process has left the scratch folder by the time it
    // is removed.
    void TearDown() override { ASSERT_EQ(chdir(previous_), 0); }

    // Sends just the headers it is given, so a case can leave out Host or token, or repeat one.
    HttpResponse send(const std::string& method, const std::string& target, std::vector<HttpHeader> headers,
                      const std::string& body = "") {
        return handleRequest(state_, HttpRequest{method, target, std::move(headers), body});
    }
    // A request as the page sends it: our Host, the token header.
    HttpResponse page(const std::string& method, const std::string& target, const std::string& body = "") {
        return send(method, target, {{"Host", kHost}, {"X-Glyphstudio-Token", kToken}}, body);
    }

    ScratchDir folder_;
    // Stays the same for all requests of one case, so a flag set by one request is still set at
    // the next.
    StudioState state_{};
    char previous_[4096];
};

// Gives the first header of that name, in any letter case, or null if there is none. The pointer
// leads into the response and is good only while that lives, so callers check it for null and keep
// the response.
const std::string* responseHeader(const HttpResponse& response, const char* name) {
    for (const HttpHeader& header : response.headers) {
        if (equalsIgnoringCase(header.name, name)) return &header.value;
    }
    return nullptr;
}

// The "fonts" array: fontCount fonts of propCount widths, the very first
// one written as first, every other one as width.
std::string fontsJsonWith(const std::string& first, int width, int fontCount = 3, int propCount = 192,
                          bool withUnprop = true) {
    // first goes in as raw JSON text, which lets a case plant a string, null or a fraction where a
    // width belongs: "9.5" with width 9 starts the array as {"prop":[9.5,9,9 and so on. The other
    // parameters break the shape instead: the number of fonts, the number of widths, or a missing
    // unprop.
    std::string fonts = "[";
    for (int f = 0; f < fontCount; ++f) {
        fonts += f > 0 ? ",{\"prop\":[" : "{\"prop\":[";
        for (int k = 0; k < propCount; ++k) {
            fonts += (k > 0 ? "," : "") + (f == 0 && k == 0 ? first : std::to_string(width));
        }
        fonts += "]";
        if (withUnprop) fonts += ",\"unprop\":" + std::to_string(width);
        fonts += "}";
    }
    return fonts + "]";
}

// A table of the right shape with the same number everywhere; it is acceptable as long as the
// width is from 0 to 65535.
std::string fontsJson(int width) { return fontsJsonWith(std::to_string(width), width); }

TEST_F(RequestHandling, AccessNeedsOurHostTheTokenAndOurOrigin) {
    struct Case {
        const char* what;
        std::string method;
        std::string target;
        std::vector<HttpHeader> headers;
        int status;
    };
    const std::string cookie = std::string("glyphstudio=") + kToken;
    const std::vector<Case> cases = {
        {"the page's own request", "GET", "/api/live", {{"Host", kHost}, {"X-Glyphstudio-Token", kToken}}, 200},
        {"the cookie instead of the header", "GET", "/api/live", {{"Host", kHost}, {"Cookie", cookie}}, 200},
        {"the cookie among others", "GET", "/api/live", {{"Host", kHost}, {"Cookie", "a=1; " + cookie + "; b=2"}}, 200},
        {"localhost as the host", "GET", "/api/live", {{"Host", "localhost:4711"}, {"X-Glyphstudio-Token", kToken}}, 200},
        {"no token", "GET", "/api/live", {{"Host", kHost}}, 403},
        {"a wrong token", "GET", "/api/live", {{"Host", kHost}, {"X-Glyphstudio-Token", "0123456789abcdef0123456789abcdee"}}, 403},
        {"a token cut short", "GET", "/api/live", {{"Host", kHost}, {"X-Glyphstudio-Token", "0123456789abcdef"}}, 403},
        {"a wrong cookie", "GET", "/api/live", {{"Host", kHost}, {"Cookie", "glyphstudio=x"}}, 403},
        {"the token under another cookie's name", "GET", "/api/live", {{"Host", kHost}, {"Cookie", std::string("other=") + kToken}}, 403},
        {"no Host", "GET", "/api/live", {{"X-Glyphstudio-Token", kToken}}, 403},
        {"another name for 127.0.0.1", "GET", "/api/live", {{"Host", "attacker.example:4711"}, {"X-Glyphstudio-Token", kToken}}, 403},
        {"another port", "GET", "/api/live", {{"Host", "127.0.0.1:4712"}, {"X-Glyphstudio-Token", kToken}}, 403},
        {"no port", "GET", "/api/live", {{"Host", "127.0.0.1"}, {"X-Glyphstudio-Token", kToken}}, 403},
        {"two Host headers", "GET", "/api/live", {{"Host", kHost}, {"Host", kHost}, {"X-Glyphstudio-Token", kToken}}, 403},
        {"a POST from our origin", "POST", "/api/quit", {{"Host", kHost}, {"Origin", "http://127.0.0.1:4711"}, {"X-Glyphstudio-Token", kToken}}, 200},
        {"a POST from localhost", "POST", "/api/quit", {{"Host", kHost}, {"Origin", "http://localhost:4711"}, {"X-Glyphstudio-Token", kToken}}, 200},
        {"a POST without an origin", "POST", "/api/quit", {{"Host", kHost}, {"X-Glyphstudio-Token", kToken}}, 200},
        {"a POST from another site", "POST", "/api/quit", {{"Host", kHost}, {"Origin", "http://attacker.example"}, {"X-Glyphstudio-Token", kToken}}, 403},
        {"a POST from another port", "POST", "/api/quit", {{"Host", kHost}, {"Origin", "http://127.0.0.1:4712"}, {"X-Glyphstudio-Token", kToken}}, 403},
        {"a POST from an opaque origin", "POST", "/api/quit", {{"Host", kHost}, {"Origin", "null"}, {"X-Glyphstudio-Token", kToken}}, 403},
        {"a POST over https", "POST", "/api/quit", {{"Host", kHost}, {"Origin", "https://127.0.0.1:4711"}, {"X-Glyphstudio-Token", kToken}}, 403},
        {"the page with the token", "GET", std::string("/?token=") + kToken, {{"Host", kHost}}, 200},
        {"the page with a wrong token", "GET", "/?token=00", {{"Host", kHost}}, 403},
        {"the page with a wrong token and the cookie", "GET", "/?token=00", {{"Host", kHost}, {"Cookie", cookie}}, 403},
        {"the page reloaded with the cookie", "GET", "/", {{"Host", kHost}, {"Cookie", cookie}}, 200},
        {"the page without anything", "GET", "/", {{"Host", kHost}}, 403},
        {"the page's script without the cookie", "GET", "/app.js", {{"Host", kHost}}, 403},
        {"an unknown path without the token", "GET", "/nothing", {{"Host", kHost}}, 403},
        {"the page's token on another host", "GET", std::string("/?token=") + kToken, {{"Host", "attacker.example:4711"}}, 403},
    };
    for (const Case& c : cases) {
        // An accepted quit sets this flag in the shared state; without the reset, the cases after
        // it would seem to have quit too.
        state_.quitRequested = false;
        const HttpResponse response = send(c.method, c.target, c.headers);
        EXPECT_EQ(response.status, c.status) << c.what << ": " << response.body;
        if (response.status == 403) {
            EXPECT_NE(response.body.find("\"error\""), std::string::npos) << c.what;
        }
        // Checks both directions: an accepted quit sets the flag, and a refused one, or any other
        // request, leaves it alone.
        EXPECT_EQ(state_.quitRequested, c.status == 200 && c.target == "/api/quit") << c.what;
    }
}

TEST_F(RequestHandling, ARefusedTokenIsSaidToBeMissingOrWrong) {
    struct Case {
        const char* what;
        std::string target;
        std::vector<HttpHeader> headers;
        const char* said;
    };
    // A foreign cookie counts as no token, whereas our cookie with an old value counts as a wrong
    // one. That tells a page left open from an earlier start apart from a request that never had a
    // token.
    const std::vector<Case> cases = {
        {"no token", "/api/live", {{"Host", kHost}}, "the token is missing"},
        {"another cookie only", "/api/live", {{"Host", kHost}, {"Cookie", std::string("other=") + kToken}}, "the token is missing"},
        {"a page of an earlier start", "/api/live", {{"Host", kHost}, {"Cookie", "glyphstudio=0123456789abcdef0123456789abcdee"}},
         "the token is wrong"},
        {"a wrong header", "/api/live", {{"Host", kHost}, {"X-Glyphstudio-Token", "00"}}, "the token is wrong"},
        {"a wrong address", "/?token=00", {{"Host", kHost}}, "the token is wrong"},
    };
    for (const Case& c : cases) {
        const HttpResponse response = send("GET", c.target, c.headers);
        EXPECT_EQ(response.status, 403) << c.what;
        EXPECT_NE(response.body.find(c.said), std::string::npos) << c.what << ": " << response.body;
    }
}

TEST_F(RequestHandling, ThePageGetsItsCookieAndEveryAnswerItsProtection) {
    const HttpResponse first = send("GET", std::string("/?token=") + kToken, {{"Host", kHost}});
    ASSERT_EQ(first.status, 200);
    ASSERT_NE(responseHeader(first, "Set-Cookie"), nullptr);
    // HttpOnly keeps the cookie from scripts, and SameSite=Strict keeps the browser from sending
    // it with requests that other sites start.
    EXPECT_EQ(*responseHeader(first, "Set-Cookie"), std::string("glyphstudio=") + kToken + "; HttpOnly; SameSite=Strict; Path=/");
    EXPECT_EQ(first.contentType, "text/html; charset=utf-8");
    // The four answers stand for the kinds there are to protect: the page, an API answer, a 404
    // and, with no headers sent, a 403. An error path that built its answer separately would show
    // here.
    for (const HttpResponse& response : {first, page("GET", "/api/folder"), page("GET", "/nothing"), send("GET", "/api/folder", {})}) {
        ASSERT_NE(responseHeader(response, "X-Content-Type-Options"), nullptr);
        EXPECT_EQ(*responseHeader(response, "X-Content-Type-Options"), "nosniff");
        ASSERT_NE(responseHeader(response, "Content-Security-Policy"), nullptr);
        EXPECT_EQ(responseHeader(response, "Content-Security-Policy")->rfind("default-src 'self'", 0), 0u);
        for (const HttpHeader& header : response.headers) {
            // Without such headers a browser does not let scripts of other origins read the
            // answers.
            EXPECT_NE(header.name.rfind("Access-Control-", 0), 0u) << "no CORS header: " << header.name;
        }
    }
}

TEST_F(RequestHandling, RoutesAnswerOnlyTheirMethodAndUnknownPathsAre404) {
    struct Case {
        const char* method;
        const char* target;
        int status;
        const char* contentType;
    };
    // All requests carry a valid Host and token, so a 404 here is the route's own answer. A known
    // path with the wrong method is also 404, not 405, and a path with /../ is simply unknown and
    // is not resolved to a file.
    const Case cases[] = {
        {"GET", "/", 200, "text/html; charset=utf-8"},
        {"GET", "/app.js", 200, "text/javascript; charset=utf-8"},
        {"GET", "/style.css", 200, "text/css; charset=utf-8"},
        {"GET", "/favicon.ico", 200, "image/x-icon"},
        {"GET", "/api/folder", 200, "application/json; charset=utf-8"},
        {"GET", "/api/live", 200, "application/json; charset=utf-8"},
        {"GET", "/nothing.js", 404, "application/json; charset=utf-8"},
        {"GET", "/../CMakeLists.txt", 404, "application/json; charset=utf-8"},
        {"GET", "/api/nothing", 404, "application/json; charset=utf-8"},
        {"GET", "/api/texture/other.png", 404, "application/json; charset=utf-8"},
        {"POST", "/api/folder", 404, "application/json; charset=utf-8"},
        {"GET", "/api/quit", 404, "application/json; charset=utf-8"},
        {"DELETE", "/api/table?file=a.txt", 404, "application/json; charset=utf-8"},
        {"PUT", "/api/table", 404, "application/json; charset=utf-8"},
        {"GET", "/api/preview", 404, "application/json; charset=utf-8"},
    };
    for (const Case& c : cases) {
        const HttpResponse response = page(c.method, c.target);
        EXPECT_EQ(response.status, c.status) << c.method << " " << c.target;
        EXPECT_EQ(response.contentType, c.contentType) << c.method << " " << c.target;
    }
    // GET /api/quit was among the cases and must not have ended the program.
    EXPECT_FALSE(state_.quitRequested);
}

TEST(TableNames, OnlyPlainNamesOfTablesInTheFolderAreAccepted) {
    // The ending is .txt or .dat in any letter case. Two dots inside a name, as in a..txt, are
    // harmless without a separator.
    const char* accepted[] = {"gta3.txt", "a.dat", "My Table-2_b.TXT", "fontsLIVE.dat", "x.DaT", "a..txt"};
    // IntrvlAddr.dat has an accepted ending but is the list of targets, so it is refused in any
    // letter case. Slash, backslash and colon would lead out of the folder on one system or
    // another.
    const char* refused[] = {"", ".txt", ".hidden.txt", "gta3", "gta3.exe", "gta3.txt.bak", "IntrvlAddr.dat",
                             "intrvladdr.DAT", "../gta3.txt", "sub/gta3.txt", "sub\\gta3.txt", "C:gta3.txt", "a\tb.txt",
                             "caf\xc3\xa9.txt", "txt", "a.tx"};
    for (const char* name : accepted) EXPECT_TRUE(isAcceptedTableName(name)) << name;
    for (const char* name : refused) EXPECT_FALSE(isAcceptedTableName(name)) << name;
    // The explicit length 7 keeps the zero byte and what follows it in the string. Code that takes
    // C strings would see only "a", a different name from the one that was checked.
    EXPECT_FALSE(isAcceptedTableName(std::string("a\0b.txt", 7)));
    EXPECT_TRUE(isAcceptedTableName(std::string(60, 'a') + ".txt"));  // 64 characters
    // One character more than the 64 allowed, the ending included.
    EXPECT_FALSE(isAcceptedTableName(std::string(61, 'a') + ".txt"));
}

TEST(RequestTargets, QueryValuesArePercentDecodedWithPlusAsSpace) {
    RequestTarget target;
    // %2D decodes to a hyphen and the plus to a space. A key without an equals sign is present
    // with an empty value, while an absent key gives null, so callers can tell the two apart.
    ASSERT_TRUE(parseRequestTarget("/api/table?x=1&file=My+Table%2D2.txt&empty", target));
    EXPECT_EQ(target.path, "/api/table");
    ASSERT_NE(queryValue(target, "file"), nullptr);
    EXPECT_EQ(*queryValue(target, "file"), "My Table-2.txt");
    ASSERT_NE(queryValue(target, "empty"), nullptr);
    EXPECT_EQ(*queryValue(target, "empty"), "");
    EXPECT_EQ(queryValue(target, "none"), nullptr);
    // A percent sign needs two hexadecimal digits after it, in a key as well as in a value;
    // otherwise the whole target is refused instead of being taken literally.
    for (const char* broken : {"/a?file=%", "/a?file=%4", "/a?file=%zz", "/a?fi%g0le=1"}) {
        EXPECT_FALSE(parseRequestTarget(broken, target)) << broken;
    }
}

TEST_F(RequestHandling, TableValuesOutsideTheirRangeOrShapeAre400AndNothingIsWritten) {
    const std::string good = fontsJson(9);
    // Widths must be written as plain integers, so 9.0 and 9e0 are refused although their value is
    // 9. The last number is 2^64: cut down to 64 bits it would become 0 and pass the range check.
    const struct {
        const char* what;
        std::string fonts;
    } cases[] = {
        {"two fonts", fontsJsonWith("9", 9, 2)},
        {"four fonts", fontsJsonWith("9", 9, 4)},
        {"no array", "{}"},
        {"a width of 65536", fontsJsonWith("65536", 9)},
        {"a width of -1", fontsJsonWith("-1", 9)},
        {"an unprop of 65536", fontsJson(65536)},
        {"a fraction", fontsJsonWith("9.5", 9)},
        {"a whole number as a fraction", fontsJsonWith("9.0", 9)},
        {"an exponent", fontsJsonWith("9e0", 9)},
        {"a string", fontsJsonWith("\"9\"", 9)},
        {"true", fontsJsonWith("true", 9)},
        {"null", fontsJsonWith("null", 9)},
        {"191 widths", fontsJsonWith("9", 9, 3, 191)},
        {"193 widths", fontsJsonWith("9", 9, 3, 193)},
        {"no unprop", fontsJsonWith("9", 9, 3, 192, false)},
        {"a number beyond 64 bits", fontsJsonWith("18446744073709551616", 9)},
    };
    for (const auto& c : cases) {
        // A null stamp says that the file is expected to be new, which is true here since none of
        // these requests may create it.
        const HttpResponse response = page("POST", "/api/table", "{\"file\":\"t.txt\",\"stamp\":null,\"fonts\":" + c.fonts + "}");
        EXPECT_EQ(response.status, 400) << c.what << ": " << response.body;
        EXPECT_NE(response.body.find("\"error\""), std::string::npos) << c.what;
    }
    // A missing stamp is an error and does not mean the same as null, so a page that forgets it
    // cannot save as though the file were new.
    for (const char* body : {"", "not json", "[1,2]", "{\"file\":\"t.txt\",\"stamp\":null}", "{\"file\":\"t.txt\",\"fonts\":[]}",
                             "{\"file\":7,\"stamp\":null}", "{\"stamp\":null}"}) {
        EXPECT_EQ(page("POST", "/api/table", body).status, 400) << body;
    }
    EXPECT_FALSE(std::filesystem::exists(folder_.file("t.txt")));
    // The same request with good fonts succeeds, which proves that the refusals above were due to
    // the fonts and not to the rest of the body.
    const HttpResponse written = page("POST", "/api/table", "{\"file\":\"t.txt\",\"stamp\":null,\"fonts\":" + good + "}");
    EXPECT_EQ(written.status, 200) << written.body;
    EXPECT_TRUE(std::filesystem::exists(folder_.file("t.txt")));
}

TEST_F(RequestHandling, RefusedNamesAre400AndLeaveTheFolderAsItWas) {
    // The list is there to be damaged: a save that got through under its name would change these
    // bytes.
    writeFile(folder_.file("IntrvlAddr.dat"), "sample game.exe 0x10\r\n");
    for (const char* name : {"IntrvlAddr.dat", "../escape.txt", ".hidden.txt", "game.exe", "a/b.txt"}) {
        const std::string body = std::string("{\"file\":\"") + name + "\",\"stamp\":null,\"fonts\":" + fontsJson(3) + "}";
        EXPECT_EQ(page("POST", "/api/table", body).status, 400) << name;
        EXPECT_EQ(page("GET", std::string("/api/table?file=") + name).status, 400) << name;
    }
    EXPECT_EQ(readFile(folder_.file("IntrvlAddr.dat")), "sample game.exe 0x10\r\n");
    std::size_t entries = 0;
    // Every entry has a file name, so this counts them all; the expected one is the list itself.
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) entries += entry.path().filename() != "";
    EXPECT_EQ(entries, 1u);
}

TEST_F(RequestHandling, ReadingATableGivesTheReadersWordsForTextsWithoutValues) {
    writeFile(folder_.file("empty.txt"), "# nothing here\r\n");
    const HttpResponse empty = page("GET", "/api/table?file=empty.txt");
    EXPECT_EQ(empty.status, 400);
    EXPECT_EQ(empty.body, "{\"error\":\"[Error] empty.txt holds no [PROP] or [UNPROP] values.\"}");
    const HttpResponse missing = page("GET", "/api/table?file=gone.txt");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "{\"error\":\"[Error] gone.txt: not found\"}");
    EXPECT_EQ(page("GET", "/api/table").status, 400);
}

TEST_F(RequestHandling, AStampChangesWithTheContentAndASaveNeedsTheCurrentOne) {
    writeFile(folder_.file("t.txt"), testsamples::tableText(testsamples::variedTable(), "t.txt"));
    const HttpResponse read = page("GET", "/api/table?file=t.txt");
    ASSERT_EQ(read.status, 200) << read.body;
    std::string stamp;
    // Takes the stamp from the file directly, so the one in the answer is compared with an
    // independent reading.
    ASSERT_TRUE(stampOfFile(folder_.file("t.txt").c_str(), stamp));
    EXPECT_NE(read.body.find("\"stamp\":\"" + stamp + "\""), std::string::npos);
    // The stamp has to notice a changed byte at the same length, an added space, and a change in
    // the very last of 4096 bytes, so it must cover the whole content.
    EXPECT_NE(stampOfBytes("abc"), stampOfBytes("abd"));
    EXPECT_NE(stampOfBytes("abc"), stampOfBytes("abc "));
    EXPECT_NE(stampOfBytes(std::string(4096, 'a')), stampOfBytes(std::string(4095, 'a') + "b"));
    // The size reads as it is meant: in decimal.
    EXPECT_EQ(stampOfBytes(std::string(4633, 'a')).substr(0, 5), "4633-");
    // "4633-" takes 5 characters, and 16 more follow it.
    EXPECT_EQ(stampOfBytes(std::string(4633, 'a')).size(), 5u + 16u);

    const std::string before = readFile(folder_.file("t.txt"));
    // A stamp that does not fit the content means that the file changed after the page read it.
    // Null is refused in the same way, since the file exists. Both give 409 and must leave the
    // file untouched.
    const HttpResponse stale = page("POST", "/api/table", "{\"file\":\"t.txt\",\"stamp\":\"0-0\",\"fonts\":" + fontsJson(1) + "}");
    EXPECT_EQ(stale.status, 409);
    const HttpResponse asNew = page("POST", "/api/table", "{\"file\":\"t.txt\",\"stamp\":null,\"fonts\":" + fontsJson(1) + "}");
    EXPECT_EQ(asNew.status, 409);
    EXPECT_EQ(readFile(folder_.file("t.txt")), before);
    const HttpResponse saved =
        page("POST", "/api/table", "{\"file\":\"t.txt\",\"stamp\":\"" + stamp + "\",\"fonts\":" + fontsJson(1) + "}");
    EXPECT_EQ(saved.status, 200) << saved.body;
    std::string after;
    ASSERT_TRUE(stampOfFile(folder_.file("t.txt").c_str(), after));
    EXPECT_NE(after, stamp);
    // The answer carries the stamp of the content just written, so the page can save again without
    // reading the table first.
    EXPECT_EQ(saved.body, "{\"file\":\"t.txt\",\"stamp\":\"" + after + "\"}");
}

TEST_F(RequestHandling, RequestsThatNeedADictionaryAre404WithoutOne) {
    const std::string fonts = fontsJson(10);
    // The scratch folder is empty, so no dictionary can be found; the bodies here are well formed.
    EXPECT_EQ(page("GET", "/api/texture/bank.png").status, 404);
    EXPECT_EQ(page("POST", "/api/preview", "{\"fonts\":" + fonts + ",\"font\":\"bank\"}").status, 404);
    EXPECT_EQ(page("POST", "/api/suggest", "{\"fonts\":" + fonts + ",\"gap\":1}").status, 404);
    // The request itself is looked at first.
    EXPECT_EQ(page("POST", "/api/preview", "{\"fonts\":" + fonts + ",\"font\":\"other\"}").status, 400);
    EXPECT_EQ(page("POST", "/api/preview", "{\"fonts\":" + fonts + "}").status, 400);
    EXPECT_EQ(page("POST", "/api/suggest", "{\"fonts\":" + fonts + "}").status, 400);
    EXPECT_EQ(page("POST", "/api/suggest", "{\"fonts\":" + fonts + ",\"gap\":1.5}").status, 400);
    EXPECT_EQ(page("POST", "/api/suggest", "{\"fonts\":" + fonts + ",\"gap\":40000}").status, 400);
}

TEST_F(RequestHandling, ExecutableRequestsGiveTheEditorsMessages) {
    // ID 0 names a file that does not exist. ID 1 names a target whose table text would have the
    // target's own name. ID 2 lacks its offset, and ID 3 lies past the end of the list.
    writeFile(folder_.file("IntrvlAddr.dat"), "gone gone.exe 0x10\r\nself self.txt 0x10\r\ncut file\r\n");
    writeFile(folder_.file("self.txt"), std::string(4096, 'x'));
    const std::string fonts = fontsJson(4);
    const struct {
        std::string body;
        std::string error;
    } cases[] = {
        {"{\"id\":0}", "[Error] gone.exe is Missing / Read Only."},
        {"{\"id\":1}", "[Error] self.txt is the executable self.txt itself: nothing is transferred."},
        {"{\"id\":2}",
         "[Error] IntrvlAddr.dat: the line of ID 2 needs a name, a file name (up to 255 characters) and a 0x offset."},
        {"{\"id\":3}", "[Error] IntrvlAddr.dat has no target with ID 3."},
    };
    for (const auto& c : cases) {
        for (const char* path : {"/api/executable/read", "/api/executable/write"}) {
            // Writing needs the fonts as well, so the closing brace is cut off and the rest put
            // on: {"id":0} becomes {"id":0,"fonts":[...]}. Both routes must then give the same
            // message.
            const std::string body = std::string(path).find("write") != std::string::npos
                                         ? c.body.substr(0, c.body.size() - 1) + ",\"fonts\":" + fonts + "}"
                                         : c.body;
            const HttpResponse response = page("POST", path, body);
            EXPECT_EQ(response.status, 400) << path << " " << body;
            EXPECT_EQ(response.body, "{\"error\":\"" + c.error + "\"}") << path;
        }
    }
    // A refused write must not leave behind a newly created file in place of the missing one.
    EXPECT_FALSE(std::filesystem::exists(folder_.file("gone.exe")));
    EXPECT_EQ(readFile(folder_.file("self.txt")), std::string(4096, 'x'));
    // Nor does a table text go over a target's executable.
    const HttpResponse overExecutable = page("POST", "/api/table", "{\"file\":\"self.txt\",\"stamp\":null,\"fonts\":" + fonts + "}");
    EXPECT_EQ(overExecutable.status, 400);
    EXPECT_EQ(overExecutable.body, "{\"error\":\"[Error] self.txt is the executable self.txt itself: nothing is transferred.\"}");
    EXPECT_EQ(readFile(folder_.file("self.txt")), std::string(4096, 'x'));
    // An ID is a plain integer from 0 up: a missing one, a negative one, a string and an exponent
    // are all refused.
    for (const char* body : {"{}", "{\"id\":-1}", "{\"id\":\"0\"}", "{\"id\":1e3}"}) {
        EXPECT_EQ(page("POST", "/api/executable/read", body).status, 400) << body;
    }
}

// Bytes that do not form valid UTF-8 are each read as one Latin-1 character and encoded anew: E9
// alone becomes C3 A9. In the overlong pair C0 AF, C0 becomes C3 80 and AF becomes C2 AF. The
// surrogate fits the three-byte pattern but is no valid character, so it is converted byte by byte
// too, while the four-byte sequence at the end is valid and stays.
TEST(Utf8Text, WellFormedTextStaysAndOtherBytesAreLatin1) {
    EXPECT_EQ(asUtf8("plain"), "plain");
    EXPECT_EQ(asUtf8("caf\xc3\xa9"), "caf\xc3\xa9");
    EXPECT_EQ(asUtf8("caf\xe9"), "caf\xc3\xa9");
    EXPECT_EQ(asUtf8("\xc0\xaf"), "\xc3\x80\xc2\xaf");          // overlong
    EXPECT_EQ(asUtf8("\xed\xa0\x80"), "\xc3\xad\xc2\xa0\xc2\x80");  // a surrogate
    EXPECT_EQ(asUtf8("\xf0\x9f\x98\x80"), "\xf0\x9f\x98\x80");
}

}  // namespace
