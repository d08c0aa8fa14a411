// Glyphscout [--append] FILE...: prints the "IntrvlAddr.dat" line for each
// game executable, and with --append adds it to IntrvlAddr.dat here.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "program_usage.h"
#include "scout.h"
#include "target_list.h"
#include "target_list_append.h"

namespace {

constexpr const char* kUsage =
    "usage: Glyphscout [--append] FILE...\n"
    "Finds the block of widths in each game executable FILE and prints its IntrvlAddr.dat\n"
    "line (the file's name and the block's offset).\n"
    "  --append  also adds each line to IntrvlAddr.dat in the current folder (made when\n"
    "            missing; a file already listed is said and left)\n"
    "Exit status: 0 every file found; 1 a file failed (after its [Error] line; the others are\n"
    "still done); 2 a command line it cannot take.\n";

// Handles one executable and reports its outcome. False means that the table was not found or that
// a wanted entry could not be added; an entry already in the list counts as success.
bool scoutOne(const char* path, bool append) {
    TableFinding finding{};
    std::string why;
    if (findTableInExecutable(path, finding, why) != TableSearch::found) {
        std::fprintf(stderr, "[Error] %s: %s\n", path, why.c_str());
        return false;
    }
    // Printed before the path is checked, so the line is shown even when the list cannot hold it.
    std::printf("%s\n", targetLineOf(finding, path).c_str());
    if (!append) return true;
    if (!pathFitsTargetList(path)) {
        std::fprintf(stderr, "[Error] %s: %s cannot hold this file name (blanks, commas or more than 255 bytes)\n", path,
                     kTargetListFile);
        return false;
    }
    switch (appendTarget(finding, path)) {
        case AppendResult::added: return true;
        case AppendResult::alreadyListed:
            std::fprintf(stderr, "%s: already listed in %s\n", path, kTargetListFile);
            return true;
        case AppendResult::unreadable:
            std::fprintf(stderr, "[Error] %s: cannot be read, so nothing is added to it\n", kTargetListFile);
            return false;
        case AppendResult::failed: break;
    }
    std::fprintf(stderr, "[Error] %s: cannot be written\n", kTargetListFile);
    return false;
}

}  // namespace

int scoutAll(int argc, char** argv) {
    if (asksForUsageFrom(argc, argv, 1)) return printUsage(kUsage);
    bool append = false;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--append") == 0) {
        append = true;
        first = 2;
    }
    if (first >= argc) return usageFailure(kUsage, "no executable given");
    // A file whose name starts with "-" is given as ./-NAME.
    for (int i = first; i < argc; ++i) {
        if (argv[i][0] == '-') return usageFailure(kUsage, std::string("unknown option ") + argv[i]);
    }
    bool allFound = true;
    for (int i = first; i < argc; ++i) allFound = scoutOne(argv[i], append) && allFound;
    return allFound ? 0 : 1;
}

int main(int argc, char** argv) {
    try {
        return scoutAll(argc, argv);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "[Error] %s\n", failure.what());
        return 1;
    }
}
