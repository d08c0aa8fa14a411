// Which requests may carry a font's 64 MiB, and the draft routes' refusals,
// decided without a socket.
#include <gtest/gtest.h>

#include <string>

#include "request_handler.h"
#include "server.h"

namespace {

// The larger limit needs exactly the method PUT and the path /api/font, with or without a query.
// /api/fonts and /api/fontx would pass a mere prefix test, and "put" a comparison that ignores
// case.
TEST(ForgeRoutes, OnlyAFontsUploadMayCarryMoreThanOneMiB) {
    const struct {
        const char* method;
        const char* target;
        std::size_t largest;
    } cases[] = {
        {"PUT", "/api/font?name=a.ttf", kLargestFontBody},
        {"PUT", "/api/font", kLargestFontBody},
        {"POST", "/api/font?name=a.ttf", kLargestRequestBody},
        {"PUT", "/api/fonts?name=a.ttf", kLargestRequestBody},
        {"PUT", "/api/fontx", kLargestRequestBody},
        {"PUT", "/api/table", kLargestRequestBody},
        {"POST", "/api/forge", kLargestRequestBody},
        {"put", "/api/font?name=a.ttf", kLargestRequestBody},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(largestBodyOf(item.method, item.target), item.largest) << item.method << " " << item.target;
    }
}

// Host and token are right, so each 404 comes from the path and not from the access rules. No
// draft exists in this fresh state, so even a well-formed ID such as 1 finds nothing.
// 99999999999999999999 is beyond 64 bits and must not wrap round to some other ID, and -1 is no ID
// at all.
TEST(ForgeRoutes, DraftPathsThatNameNoDraftAreRefused) {
    StudioState state{};
    state.token = "0123456789abcdef0123456789abcdef";
    state.port = 4711;
    const HttpHeader host{"Host", "127.0.0.1:4711"};
    const HttpHeader token{"X-Glyphstudio-Token", state.token};
    for (const char* path : {"/api/draft/", "/api/draft/1", "/api/draft/1/", "/api/draft/99999999999999999999/save",
                             "/api/draft/1/texture/bank.png", "/api/draft/-1/save", "/api/draft/1/texture/font2.png"}) {
        for (const char* method : {"GET", "POST"}) {
            const HttpResponse answer = handleRequest(state, HttpRequest{method, path, {host, token}, "{\"stamp\":null}"});
            EXPECT_EQ(answer.status, 404) << method << " " << path << ": " << answer.body;
        }
    }
}

}  // namespace
