#include "program_usage.h"

#include <cstdio>
#include <cstring>

bool asksForUsage(int argc, char** argv) {
    return argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
}

bool asksForUsageFrom(int argc, char** argv, int first) {
    for (int i = first; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    }
    return false;
}

int printUsage(const char* usage) {
    std::fputs(usage, stdout);
    // Flushing brings out a failed write while the exit status can still report it.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int usageFailure(const char* usage, const std::string& why) {
    std::fprintf(stderr, "[Error] %s\n%s", why.c_str(), usage);
    return 2;
}
