// A text made what the game draws, case by case against the game's rules:
// the key names of its default PC bindings in the text file's own words,
// joined as the game joins them, numbers, inserted texts and the HUD's copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printed_text.h"

namespace {

using Codes = std::vector<std::uint16_t>;

Codes codes(const std::string& text) { return Codes(text.begin(), text.end()); }
std::string text(const Codes& codes) { return std::string(codes.begin(), codes.end()); }

// The key names as a text file spells them (these are the American file's).
GxtText keyWords(bool withOr = true) {
    GxtText words;
    const char* const entries[][2] = {
        {"FEC_LCT", "LCTRL"}, {"FEC_MSL", "LMB"},   {"FEC_NMN", "NUM~1~"}, {"FEC_RTN", "RET"},
        {"FEC_SPC", "SPACE"}, {"FEC_RCT", "RCTRL"}, {"FEC_RSF", "RSHIFT"}, {"FEC_LFA", "LEFT"},
        {"FEC_MSR", "RMB"},
    };
    for (const auto& entry : entries) words.entries.push_back(GxtEntry{entry[0], codes(entry[1])});
    if (withOr) words.entries.push_back(GxtEntry{"FEC_ORR", codes("or")});
    return words;
}

std::string printed(const std::string& stored, Printing printing, const PrintValues& values = noValues(),
                    const GxtText& words = keyWords()) {
    return text(textAsPrinted(codes(stored), printing, values, words, kDefaultControls).codes);
}

}  // namespace

TEST(PrintedText, KeyNamesAreTheDefaultBindingsJoinedAsTheGameJoinsThem) {
    const struct {
        const char* what;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"three keys: a comma, then `or` before the last", "Fire: ~k~~PED_FIREWEAPON~", "Fire: NUM0, LCTRL or LMB"},
        {"two keys", "~k~~VEHICLE_ENTER_EXIT~ gets in", "RET or F gets in"},
        {"a character key, and the space key by its name", "~k~~PED_JUMPING~", "RCTRL or SPACE"},
        {"one key", "~k~~PED_SPRINT~!", "RSHIFT!"},
        {"three with the mouse", "~k~~VEHICLE_HANDBRAKE~", "RCTRL, SPACE or RMB"},
        {"no key bound: nothing", "[~k~~NETWORK_TALK~]", "[]"},
        {"an unknown action: only ~k~~ goes", "~k~~VEHICLE_TURRETLEFT~ aims", "VEHICLE_TURRETLEFT~ aims"},
        {"the closing ~ is not checked", "~k~~GO_LEFTX then", "LEFT or A then"},
        {"the fourth character goes whatever it is", "~k~XPED_SPRINT~", "RSHIFT"},
        {"only a small k", "~K~~PED_SPRINT~", "~K~~PED_SPRINT~"},
        {"two in a row", "~k~~PED_SPRINT~~k~~PED_SPRINT~", "RSHIFTRSHIFT"},
    };
    for (const auto& c : cases) EXPECT_EQ(printed(c.stored, Printing::help), c.shown) << c.what;
    // A text file without the word for `or` shows what the game shows for a key it lacks.
    EXPECT_EQ(printed("~k~~PED_JUMPING~", Printing::help, noValues(), keyWords(false)), "RCTRL FEC_ORR missing SPACE");
}

TEST(PrintedText, EachPrintCommandDoesItsOwnReplacements) {
    const std::string stored = "$~1~ ~k~~PED_SPRINT~~a~";
    const Codes inserted = codes("XY");
    PrintValues values = valuesOfNumber(-25);
    values.inserted = &inserted;
    EXPECT_EQ(printed(stored, Printing::message), "$-1 RSHIFT~a~");  // no numbers: each is -1; ~a~ a token
    EXPECT_EQ(printed(stored, Printing::message, values), "$-25 RSHIFTXY");
    EXPECT_EQ(printed(stored, Printing::bigMessage, values), "$-25 RSHIFTXY");
    EXPECT_EQ(printed(stored, Printing::help, values), "$~1~ RSHIFT~a~");  // ~1~ and ~a~ stay tokens
    EXPECT_EQ(printed(stored, Printing::numbers, values), "$-25 ~k~~PED_SPRINT~~a~");
    EXPECT_EQ(printed(stored, Printing::asStored, values), stored);
    EXPECT_EQ(printed("~r~" + stored + "~w~", Printing::briefs, values), "$-25 RSHIFTXY");  // tokens removed

    // The n-th ~1~ gets the n-th of six numbers, the seventh on the sixth; ~1 alone stays.
    PrintValues six = noValues();
    for (int i = 0; i < kNumbersOfAMessage; ++i) six.numbers[i] = i + 1;
    EXPECT_EQ(printed("~1~~1~~1~~1~~1~~1~~1~ ~1", Printing::message, six), "1234566 ~1");
    // ~a~ each time, then cut to the text's length and one inserted text's: 9 + 8.
    const Codes eight = codes("12345678");
    PrintValues string = noValues();
    string.inserted = &eight;
    EXPECT_EQ(printed("~a~~a~~a~", Printing::message, string), "12345678123456781");
    // A key's own ~1~ is its number: the keypad's digits.
    EXPECT_EQ(text(controlKeysText(kDefaultControls[0], keyWords())), "NUM0, LCTRL or LMB");
}

TEST(PrintedText, TheHudsCopiesAndTheGamesBuffersHoldWhatTheyHold) {
    const std::string a255(255, 'A');
    // The help box copies 255 characters before the key names go in: a cut inside the
    // token leaves ~k~~P, whose four characters go and P stays.
    PrintedText help = textAsPrinted(codes(std::string(250, 'A') + "~k~~PED_FIREWEAPON~"), Printing::help, noValues(),
                                     keyWords(), kDefaultControls);
    EXPECT_EQ(text(help.codes), std::string(250, 'A') + "P");
    EXPECT_FALSE(help.overflows);
    // 236 + 19 = 255 stored; the keys (18) make 254: within the buffer.
    help = textAsPrinted(codes(std::string(236, 'A') + "~k~~PED_FIREWEAPON~"), Printing::help, noValues(), keyWords(),
                         kDefaultControls);
    EXPECT_EQ(help.codes.size(), 254u);
    EXPECT_FALSE(help.overflows);
    // 230 + 19 + 1 + 19 cut to 255: the second token to ~k~~P, of which P stays.
    help = textAsPrinted(codes(std::string(230, 'A') + "~k~~PED_FIREWEAPON~ ~k~~PED_FIREWEAPON~"), Printing::help,
                         noValues(), keyWords(), kDefaultControls);
    EXPECT_EQ(text(help.codes), std::string(230, 'A') + "NUM0, LCTRL or LMB P");
    EXPECT_FALSE(help.overflows);

    // A subtitle of 255 characters fits the game's buffer; one of 256 writes past it.
    PrintedText subtitle = textAsPrinted(codes(a255), Printing::message, noValues(), keyWords(), kDefaultControls);
    EXPECT_EQ(subtitle.codes.size(), 255u);
    EXPECT_FALSE(subtitle.overflows);
    subtitle = textAsPrinted(codes(a255 + "A"), Printing::message, noValues(), keyWords(), kDefaultControls);
    EXPECT_EQ(subtitle.codes.size(), 256u);
    EXPECT_TRUE(subtitle.overflows);
    // Key names that take a text past 255 overflow it; the HUD then copies 256 of it.
    subtitle = textAsPrinted(codes(std::string(250, 'A') + "~k~~PED_FIREWEAPON~"), Printing::message, noValues(),
                             keyWords(), kDefaultControls);
    EXPECT_TRUE(subtitle.overflows);
    EXPECT_EQ(subtitle.codes.size(), 256u);
    // A big message keeps 128 characters.
    const PrintedText big = textAsPrinted(codes(std::string(200, 'B')), Printing::bigMessage, noValues(), keyWords(),
                                          kDefaultControls);
    EXPECT_EQ(big.codes.size(), 128u);
    EXPECT_FALSE(big.overflows);
}
