// How the preview text becomes the game's glyphs: UTF-8 as it is defined,
// and every byte of anything else taken as Latin-1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_text.h"

namespace {

struct TextCase {
    const char* what;
    std::string bytes;
    std::vector<int> glyphs;
    int skipped;
};

}  // namespace

TEST(GameText, DecodesOnlyWellFormedUtf8AndTakesTheRestAsLatin1) {
    // Glyph indices: 'A' 33, Latin-1 0xC0 96, 0xC9 103, 0xE0 119, 0xE9 126, 0xED 130, 0xF4 135, 0xBF 143.
    const TextCase cases[] = {
        {"ASCII and a newline", "A\nA", {33, kLineBreak, 33}, 0},
        {"two bytes", "\xC3\xA9", {126}, 0},
        {"a lone continuation byte", "\xA9", {}, 1},
        {"a sequence cut short", "\xC9" "A", {103, 33}, 0},
        {"a newline in two bytes (overlong)", "\xC0\x8A", {96}, 1},
        {"a newline in three bytes (overlong)", "\xE0\x80\x8A", {119}, 2},
        {"U+07FF in three bytes (overlong)", "\xE0\x9F\xBF", {119, 143}, 1},
        {"an A in four bytes (overlong)", "\xF0\x80\x81\x81", {}, 4},
        {"a surrogate", "\xED\xA0\x80", {130}, 2},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {135}, 3},
        {"U+D7FF, before the surrogates", "\xED\x9F\xBF", {}, 1},
        {"U+10FFFF, the last value", "\xF4\x8F\xBF\xBF", {}, 1},
        {"U+1F600, no glyph in the game", "\xF0\x9F\x98\x80", {}, 1},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        int skipped = -1;
        EXPECT_EQ(glyphIndicesOf(c.bytes, skipped), c.glyphs);
        EXPECT_EQ(skipped, c.skipped);
    }
}

TEST(GameText, NamesTheSkippedCharactersOnceEachInTheirOrderUpToALimit) {
    // U+20AC, a tab, U+0104, U+20AC again, and an A that is drawn.
    const std::string text = "\xE2\x82\xAC\tA\xC4\x84\xE2\x82\xAC";
    EXPECT_EQ(skippedCharactersOf(text, nullptr, 8), (std::vector<unsigned long>{0x20AC, 0x09, 0x0104}));
    EXPECT_EQ(skippedCharactersOf(text, nullptr, 2), (std::vector<unsigned long>{0x20AC, 0x09}));
    EXPECT_EQ(skippedCharactersOf("A\n\xC3\xA9", nullptr, 8), std::vector<unsigned long>{});
}
