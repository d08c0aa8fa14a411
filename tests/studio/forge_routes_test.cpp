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

// Drafts are bounded by the memory they hold: the oldest go first, before a
// new one is drawn, and never more than the last few are kept.
TEST(ForgeRoutes, DraftsAreBoundedByTheirBytesOldestFirst) {
    ForgeDrafts drafts;
    const auto add = [&drafts](std::size_t megabytes) {
        ForgeDraft draft;
        draft.id = ++drafts.lastId;
        draft.bytes.assign(megabytes << 20, 'x');
        drafts.kept.push_back(std::move(draft));
    };
    const auto ids = [&drafts] {
        std::string list;
        for (const ForgeDraft& draft : drafts.kept) list += std::to_string(draft.id) + " ";
        return list;
    };
    add(100);
    add(150);
    add(200);
    makeRoomForDraft(drafts, 10u << 20);
    EXPECT_EQ(ids(), "1 2 3 ") << "460 MiB in all fit";
    makeRoomForDraft(drafts, 257u << 20);
    EXPECT_EQ(ids(), "3 ") << "a draft over a 257 MB dictionary leaves room by the oldest first";
    makeRoomForDraft(drafts, kMostDraftBytes);
    EXPECT_EQ(ids(), "");
    for (int i = 0; i < 6; ++i) add(1);
    makeRoomForDraft(drafts, 1u << 20);
    EXPECT_EQ(ids(), "7 8 9 ") << "and the newest is the fourth";
    EXPECT_EQ(draftBytesOf(drafts.kept.front()), 1u << 20);
}
