// A count with its words in the number it needs: "1 character has",
// "2 characters have".
#pragma once
#include <string>

inline std::string counted(long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
