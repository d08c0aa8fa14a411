// Glyphstudio: the width editor as a local web page.
// Its command line: kUsage.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "folder_listing.h"
#include "program_usage.h"
#include "server.h"
#include "system_random.h"

namespace {

constexpr std::size_t kTokenBytes = 16;

constexpr const char* kUsage =
    "usage: Glyphstudio [FOLDER] [--port N] [--no-browser]\n"
    "Serves the width editor for the game folder FOLDER as a page on 127.0.0.1 and opens\n"
    "it in the default browser.\n"
    "  FOLDER        the game folder: its table texts (*.txt), models/fonts.txd, IntrvlAddr.dat,\n"
    "                its text files (*.gxt, TEXT/*.gxt), map and style files, and fonts (*.ttf,\n"
    "                *.otf, *.ttc, also in fonts/, where uploads are kept) (default: the current folder)\n"
    "  --port N      the port, 0 to 65535 (default: 0, one the system picks)\n"
    "  --no-browser  only print the page's address instead of opening it\n"
    "The address it prints, http://127.0.0.1:PORT/?token=..., holds a new secret token each\n"
    "start: only a page opened through it may read or change the folder. The page's panels:\n"
    "the glyph grid and widths, the preview, Game texts with the Problems list, and Forge.\n"
    "Stop it with Ctrl+C, or with Quit on the page.\n"
    "Exit status: 0 after Quit; 1 failed (after one [Error] line, e.g. the port is taken);\n"
    "2 a command line it cannot take.\n";

int usage(const std::string& what) { return usageFailure(kUsage, what); }

// Each byte gives two digits, the high half first: 0x3F becomes "3f", and 16 bytes make a token of
// 32 characters. When the random source fails, token stays as it was.
bool newToken(std::string& token) {
    unsigned char bytes[kTokenBytes];
    if (!systemRandomBytes(bytes, sizeof bytes)) return false;
    token.clear();
    for (unsigned char byte : bytes) {
        token += "0123456789abcdef"[byte >> 4];
        token += "0123456789abcdef"[byte & 15];
    }
    return true;
}

bool parsePort(const char* text, unsigned& port) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    // strtoul by itself would take leading spaces and signs, so the first character must be a
    // digit, which also refuses an empty text. The check of end refuses "80x", and a number too
    // large for strtoul comes back as its maximum, above 65535. port is written only on success.
    if (*text < '0' || *text > '9' || *end != '\0' || value > 65535) return false;
    port = static_cast<unsigned>(value);
    return true;
}

int run(int argc, char** argv) {
    std::string folder = ".";
    bool folderGiven = false;
    unsigned port = 0;
    bool openBrowser = true;
    if (asksForUsageFrom(argc, argv, 1)) return printUsage(kUsage);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-browser") == 0) {
            openBrowser = false;
        } else if (std::strcmp(argv[i], "--port") == 0) {
            if (i + 1 >= argc || !parsePort(argv[i + 1], port)) return usage("--port takes a number from 0 to 65535");
            ++i;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            return usage(std::string("unknown option ") + argv[i]);
        } else if (!folderGiven) {
            folder = argv[i];
            folderGiven = true;
        } else {
            return usage("only one folder");
        }
    }
    StudioState state{};
    if (!enterFolder(folder, state.folder)) {
        std::fprintf(stderr, "[Error] %s: no folder that can be opened\n", folder.c_str());
        return 1;
    }
    if (!newToken(state.token)) {
        std::fprintf(stderr, "[Error] the system's random source gives no token\n");
        return 1;
    }
    return serve(state, port, openBrowser);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& failure) {
        // An exception that gets this far becomes a message and exit code 1.
        std::fprintf(stderr, "[Error] %s\n", failure.what());
    }
    return 1;
}
