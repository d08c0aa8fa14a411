// Glyphlens: the game's font textures with the widths of a table text.
// Its commands and options: kLensUsage.
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "command_help.h"
#include "command_support.h"
#include "commands.h"
#include "program_usage.h"
#include "text_commands.h"

namespace {

int runCommand(int argc, char** argv) {
    if (asksForUsage(argc, argv)) return printUsage(kLensUsage);
    if (argc < 2) return usageFailure(kLensUsage, "a command is needed: textures, preview, suggest, layout, gxt, gxt-build or check");
    const char* command = argv[1];
    if (asksForUsageFrom(argc, argv, 2) && !commandHelp(command).empty()) return printUsage(commandHelp(command).c_str());
    if (std::strcmp(command, "textures") == 0) return runTexturesCommand(argc, argv);
    if (std::strcmp(command, "preview") == 0) return runPreviewCommand(argc, argv);
    if (std::strcmp(command, "suggest") == 0) return runSuggestCommand(argc, argv);
    if (std::strcmp(command, "layout") == 0) return runLayoutCommand(argc, argv);
    if (std::strcmp(command, "gxt") == 0) return runGxtCommand(argc, argv);
    if (std::strcmp(command, "gxt-build") == 0) return runGxtBuildCommand(argc, argv);
    if (std::strcmp(command, "check") == 0) return runCheckCommand(argc, argv);
    return usageFailure(kLensUsage, std::string("unknown command ") + command);
}

}  // namespace

// The commands' result becomes the exit code. Exceptions end here with code 1; bad_alloc has to be
// caught before std::exception, its base, or the general handler would take it.
int main(int argc, char** argv) {
    try {
        return runCommand(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "[Error] out of memory\n");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "[Error] %s\n", failure.what());
    }
    return 1;
}
