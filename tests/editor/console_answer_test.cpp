/*
 * Checks that an answer is read as optional white space, one sign and decimal digits, giving 0
 * without digits and the nearest 32-bit limit when out of range.
 */
#include <gtest/gtest.h>

#include "console_answer.h"

TEST(AnswerToNumber, TakesTheLeadingDecimalNumberClamped) {
    // 4294967298 is 2^32 + 2, so wrapping would give 2 instead of the limit.
    const struct {
        const char* answer;
        std::int32_t number;
    } cases[] = {
        {"2\n", 2},
        {" 2abc\n", 2},
        {"+1\n", 1},
        {"\t\v\f\r 7", 7},
        {"0x2\n", 0},
        {"x\n", 0},
        {"\n", 0},
        {"", 0},
        {"-", 0},
        {"- 3", 0},
        {"-12", -12},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"4294967298", 2147483647},
        {"99999999999999999999999999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", -2147483647 - 1},
        {"-4294967295", -2147483647 - 1},
        {"0000000000000000000000000000001", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(answerToNumber(c.answer), c.number) << c.answer;
}
