// Glyphlens: the game's font textures with the widths of a table text.
//   Glyphlens textures FONTS.TXD [FOLDER]
//   Glyphlens preview FONTS.TXD TABLE.TXT [--font F] [--text T] [--compare OTHER.TXT] [--out FILE.png]
//   Glyphlens suggest FONTS.TXD BASE.TXT [--gap N] [--out FILE.txt]
//   Glyphlens layout, gxt, check: the game's texts (see kLensUsage)
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "commands.h"
#include "text_commands.h"

namespace {

int runCommand(int argc, char** argv) {
    const char* command = argc > 1 ? argv[1] : "";
    if (std::strcmp(command, "textures") == 0) return runTexturesCommand(argc, argv);
    if (std::strcmp(command, "preview") == 0) return runPreviewCommand(argc, argv);
    if (std::strcmp(command, "suggest") == 0) return runSuggestCommand(argc, argv);
    if (std::strcmp(command, "layout") == 0) return runLayoutCommand(argc, argv);
    if (std::strcmp(command, "gxt") == 0) return runGxtCommand(argc, argv);
    if (std::strcmp(command, "check") == 0) return runCheckCommand(argc, argv);
    std::fputs(kLensUsage, stderr);
    return 2;
}

}  // namespace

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
