// Glyphforge's options as typed: --em with decimals rounded to 64ths, --axis
// values in 16.16, --face numbers, and each refusal's words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forge_options.h"

namespace {

// Wraps the words under test between the program name and font and the required options, so a case
// lists only the option it is about. argv points into the strings held by words, so words must be
// complete before the second loop: a later push_back could move them and leave the pointers
// dangling.
bool parse(std::vector<std::string> words, ForgeRequest& request, std::string& why) {
    words.insert(words.begin(), {"Glyphforge", "font.ttf"});
    for (const char* required : {"--map", "game", "--out", "f.txd", "--widths", "f.txt"}) words.push_back(required);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    return parseForgeRequest(static_cast<int>(argv.size()), argv.data(), request, why);
}

}  // namespace

TEST(ForgeOptions, EmTakesDecimalsRoundedToTheNearest64th) {
    // The values sit on the limits: 20.0078125 * 64 = 1280.5 goes up to 1281, while 12.0078124 *
    // 64 = 768.4999936 goes down to 768. Both 1 and 1024 are taken, 0.99 and 1024.01 refused.
    const struct {
        const char* value;
        // Indexed by font id: bank, pager, heading. Since sizes below 1 are refused, a taken size
        // is at least 64 and 0 can't be mistaken for one.
        std::int32_t em64[3];  // 0 for refused
    } cases[] = {
        {"heading=63.5", {0, 0, 4064}},     {"all=20", {1280, 1280, 1280}},   {"bank=20.0078125", {1281, 0, 0}},
        {"bank=20.008", {1281, 0, 0}},      {"pager=12.0078124", {0, 768, 0}}, {"pager=12.0000000001", {0, 0, 0}},
        {"bank=1", {64, 0, 0}},             {"bank=1024", {65536, 0, 0}},     {"bank=1024.01", {0, 0, 0}},
        {"bank=0.99", {0, 0, 0}},           {"bank=-20", {0, 0, 0}},          {"bank=", {0, 0, 0}},
        {"bank=20px", {0, 0, 0}},           {"bank=.5", {0, 0, 0}},           {"bank=63.", {4032, 0, 0}},
        {"bank=1e3", {0, 0, 0}},            {"huge=20", {0, 0, 0}},           {"20", {0, 0, 0}},
        {"bank=99999999999999999999", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        ForgeRequest request;
        std::string why;
        const bool taken = parse({"--em", c.value}, request, why);
        const bool expected = c.em64[0] != 0 || c.em64[1] != 0 || c.em64[2] != 0;
        ASSERT_EQ(taken, expected) << c.value << ": " << why;
        if (!taken) {
            // rfind from position 0 can match only at the start, so this checks the message's
            // opening words and leaves the rest free.
            EXPECT_EQ(why.rfind("--em takes FONT=PX", 0), 0u) << why;
            continue;
        }
        // All three are compared, so a size given for one font must leave the others at 0.
        for (int id = 0; id < 3; ++id) EXPECT_EQ(request.em64[id], c.em64[id]) << c.value << " font " << id;
    }
}

TEST(ForgeOptions, AxesAreRepeatableAndFacesNumbered) {
    ForgeRequest request;
    std::string why;
    ASSERT_TRUE(parse({"--axis", "wght=700", "--axis", "slnt=-10.5", "--axis", "opsz=0.00001", "--face", "3"}, request, why)) << why;
    ASSERT_EQ(request.axes.size(), 3u);
    EXPECT_EQ(request.axes[0].tag, "wght");
    EXPECT_EQ(request.axes[0].value, 700 << 16);
    // 16.16 of -10.5: 10 * 65536 + 32768 = 688128, negated as a whole so that the fraction counts
    // away from zero too.
    EXPECT_EQ(request.axes[1].value, -(10 * 65536 + 32768));
    EXPECT_EQ(request.axes[2].value, 1);  // 0.65536 of a 65536th, rounded
    EXPECT_EQ(request.face, 3u);
    // 40000 is a well-formed number but beyond what signed 16.16 holds, just under 32768.
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"--axis", "wg=700"}, "--axis takes TAG=VALUE"},     {{"--axis", "wght"}, "--axis takes TAG=VALUE"},
        {{"--axis", "wght=heavy"}, "--axis takes TAG=VALUE"}, {{"--axis", "wght=40000"}, "--axis takes TAG=VALUE"},
        {{"--face", "-1"}, "--face takes a face's number"},   {{"--face", "one"}, "--face takes a face's number"},
        {{"--face", "70000"}, "--face takes a face's number"},
    };
    for (const auto& c : refused) {
        ForgeRequest other;
        EXPECT_FALSE(parse(c.first, other, why)) << c.first[1];
        EXPECT_EQ(why.rfind(c.second, 0), 0u) << why;
    }
}

TEST(ForgeOptions, EachFontNamedIsDrawnAndAnEmForAFontNotDrawnIsRefused) {
    const struct {
        std::vector<std::string> words;
        bool drawn[3];
        const char* refusal;  // the start of why, or nullptr when taken
    } cases[] = {
        {{}, {true, true, true}, nullptr},
        {{"--font", "bank"}, {true, false, false}, nullptr},
        {{"--font", "bank", "--font", "heading"}, {true, false, true}, nullptr},
        {{"--font", "pager", "--font", "all"}, {true, true, true}, nullptr},
        {{"--font", "heading", "--em", "all=30"}, {false, false, true}, nullptr},
        {{"--em", "heading=30", "--font", "heading"}, {false, false, true}, nullptr},
        {{"--font", "pager", "--em", "bank=40"}, {}, "--em names bank, which --font does not draw"},
        {{"--em", "heading=30", "--font", "bank", "--font", "pager"}, {}, "--em names heading, which --font does not draw"},
        {{"--font", "bank", "--font", "italic"}, {}, "--font takes bank, pager, heading or all"},
    };
    for (const auto& c : cases) {
        ForgeRequest request;
        std::string why;
        const bool taken = parse(c.words, request, why);
        ASSERT_EQ(taken, c.refusal == nullptr) << why;
        if (!taken) {
            EXPECT_EQ(why, c.refusal);
            continue;
        }
        for (int id = 0; id < 3; ++id) EXPECT_EQ(request.drawn[id], c.drawn[id]) << id;
    }
}
