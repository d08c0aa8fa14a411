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
    "Serves the width editor for the game folder FOLDER (default: the current folder)\n"
    "as a page on 127.0.0.1, at port N (default: one the system picks), and opens it\n"
    "in the default browser unless --no-browser is given.\n";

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

// Reads all arguments before it touches the system, then enters the folder, makes the token and
// serves. The result is the program's exit code.
int run(int argc, char** argv) {
    std::string folder = ".";
    bool folderGiven = false;
    unsigned port = 0;
    bool openBrowser = true;
    if (asksForUsage(argc, argv)) return printUsage(kUsage);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-browser") == 0) {
            openBrowser = false;
        } else if (std::strcmp(argv[i], "--port") == 0) {
            if (i + 1 >= argc || !parsePort(argv[i + 1], port)) return usage("--port takes a number from 0 to 65535");
            // Steps over the number, which would otherwise be taken for the folder.
            ++i;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            // A lone "-" is no option and goes on as a folder name.
            return usage(std::string("unknown option ") + argv[i]);
        } else if (!folderGiven) {
            folder = argv[i];
            folderGiven = true;
        } else {
            return usage("only one folder");
        }
    }
    StudioState state{};
    // Fills state.folder with the full path; from here on relative names start in the game folder.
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
