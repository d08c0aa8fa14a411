#include "text_argument.h"

#include <windows.h>

// The C runtime's own split of the wide command line, as msvcrt.dll of every
// Windows since 95 has it.
extern "C" void __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment, int expandWildcards, int* startInfo);

std::string utf8Argument(int argc, char** argv, int index) {
    int count = 0;
    wchar_t** wide = nullptr;
    wchar_t** environment = nullptr;
    int startInfo = 0;
    __wgetmainargs(&count, &wide, &environment, 0, &startInfo);
    if (wide == nullptr || count != argc) return argv[index];
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[index], -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return argv[index];
    std::string text(static_cast<std::size_t>(bytes), '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, wide[index], -1, &text[0], bytes, nullptr, nullptr) != bytes) return argv[index];
    text.resize(static_cast<std::size_t>(bytes) - 1);
    return text;
}
