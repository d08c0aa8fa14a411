// Answer conversion on any line: the same number as a clamped strtol.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "console_answer.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);  // ends at its first NUL for both
    const long long reference = std::strtoll(answer.c_str(), nullptr, 10);
    const long long clamped = reference > INT32_MAX ? INT32_MAX : reference < INT32_MIN ? INT32_MIN : reference;
    if (answerToNumber(answer.c_str()) != clamped) propertyFailed("the answer differs from a clamped strtol");
    return 0;
}
