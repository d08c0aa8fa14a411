// A stand-in for one build of the game, for tests: a 32-bit program whose
// image holds, at that build's absolute addresses, the build's signature bytes
// and a font table (read-only, as constant data of the image). Build 0 holds
// them with a signature of no known build. Like the game's audio library it
// loads every *.asi file beside it at start; then it exits.
//
//   substitute_game                 load the plugins and exit
//   substitute_game --notify        also make the other loader notifications
//                                   happen: a thread starts and ends, the plugins
//                                   are unloaded (after fontsEXP.dat is removed)
//   substitute_game --watch         keep running: for each line on standard
//                                   input print the table's bytes in hexadecimal
//                                   and its page protection; end at end of input
//   substitute_game --watch-unload  the same, with the plugins unloaded first
#include <windows.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "substitute_table.h"

#ifndef SUBSTITUTE_BUILD
#error "SUBSTITUTE_BUILD names the build (1 to 4, or 0 for none known)"
#endif

namespace {

constexpr int kBuild = SUBSTITUTE_BUILD;
constexpr unsigned long kImageStart = 0x470000;  // where the linker puts .gamemem
constexpr unsigned long kSignature = 0x47AEB9;
constexpr unsigned long kFourthProbe = 0x4A1250;
constexpr unsigned long kConfirming = kBuild == 1 ? 0x5C1E70 : kBuild == 2 ? 0x5C2130 : 0x5C6FD0;
constexpr unsigned long kTable = kBuild == 1 ? 0x5FD120 : kBuild == 3 ? 0x609F00 : 0x5FCF08;
constexpr unsigned long kSignatureWord =
    kBuild == 1 ? 0xDD61E800 : kBuild == 2 ? 0x005F3428 : kBuild == 3 ? 0x00600428 : 0x0BADF00D;

constexpr std::array<unsigned char, 4> signatureBytes() {
    return {static_cast<unsigned char>(kSignatureWord), static_cast<unsigned char>(kSignatureWord >> 8),
            static_cast<unsigned char>(kSignatureWord >> 16), static_cast<unsigned char>(kSignatureWord >> 24)};
}

constexpr std::array<unsigned char, 1158> tableBytes() {
    std::array<unsigned char, 1158> bytes{};
    for (int font = 0; font < 3; ++font) {
        for (int position = 0; position <= 192; ++position) {
            const std::uint16_t value = substituteTableValue(kBuild, font, position);
            bytes[386 * font + 2 * position] = static_cast<unsigned char>(value & 0xFF);
            bytes[386 * font + 2 * position + 1] = static_cast<unsigned char>(value >> 8);
        }
    }
    return bytes;
}

// The game's memory from 0x470000 on, as initialised data of the image.
struct GameMemory {
    std::array<unsigned char, kSignature - kImageStart> beforeSignature;
    std::array<unsigned char, 4> signature;
    std::array<unsigned char, kFourthProbe - kSignature - 4> beforeFourthProbe;
    unsigned char fourthProbe;
    std::array<unsigned char, kConfirming - kFourthProbe - 1> beforeConfirming;
    unsigned char confirming;
    std::array<unsigned char, kTable - kConfirming - 1> beforeTable;
    std::array<unsigned char, 1158> table;
    std::array<unsigned char, 26> after;
};

__attribute__((section(".gamemem"), used)) constexpr GameMemory gameMemory = {
    {}, signatureBytes(), {}, static_cast<unsigned char>(kBuild == 4 ? 0x10 : 0x11), {},
    static_cast<unsigned char>(kBuild == 4 ? 0x00 : 0x55), {}, tableBytes(), {0x47, 0x57},
};

constexpr int kMaxPlugins = 64;
HMODULE plugins[kMaxPlugins];
int pluginCount = 0;

// The folder of this program, with a trailing backslash.
void programFolder(char (&folder)[MAX_PATH]) {
    const DWORD length = GetModuleFileNameA(nullptr, folder, MAX_PATH);
    folder[length < MAX_PATH ? length : 0] = '\0';
    char* lastSlash = std::strrchr(folder, '\\');
    if (lastSlash != nullptr) lastSlash[1] = '\0';
}

bool loadPlugins() {
    char folder[MAX_PATH];
    programFolder(folder);
    char pattern[MAX_PATH + 8];
    std::snprintf(pattern, sizeof pattern, "%s*.asi", folder);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return true;
    bool allLoaded = true;
    do {
        char path[2 * MAX_PATH];
        std::snprintf(path, sizeof path, "%s%s", folder, found.cFileName);
        HMODULE plugin = LoadLibraryA(path);
        if (plugin == nullptr) {
            std::printf("cannot load %s (error %lu)\n", found.cFileName, GetLastError());
            allLoaded = false;
        } else if (pluginCount < kMaxPlugins) {
            plugins[pluginCount++] = plugin;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return allLoaded;
}

DWORD WINAPI idleThread(LPVOID) { return 0; }

void unloadPlugins() {
    for (int i = 0; i < pluginCount; ++i) FreeLibrary(plugins[i]);
}

// For each line on standard input: the table's bytes as the memory holds
// them now, and the protection of their page.
void serveTable() {
    const volatile unsigned char* table = reinterpret_cast<const volatile unsigned char*>(kTable);
    char request[256];
    while (std::fgets(request, sizeof request, stdin) != nullptr) {
        for (std::size_t i = 0; i < 1158; ++i) std::printf("%02X", table[i]);
        MEMORY_BASIC_INFORMATION region;
        const bool known = VirtualQuery(const_cast<unsigned char*>(table), &region, sizeof region) != 0;
        std::printf(" 0x%02lX\n", known ? static_cast<unsigned long>(region.Protect) : 0ul);
        std::fflush(stdout);
    }
}

void makeOtherNotifications() {
    DeleteFileA("fontsEXP.dat");
    HANDLE thread = CreateThread(nullptr, 0, idleThread, nullptr, 0, nullptr);
    if (thread != nullptr) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    unloadPlugins();
}

}  // namespace

int main(int argc, char** argv) {
    if (!loadPlugins()) return 1;
    if (argc > 1 && std::strcmp(argv[1], "--notify") == 0) makeOtherNotifications();
    if (argc > 1 && std::strcmp(argv[1], "--watch-unload") == 0) unloadPlugins();
    if (argc > 1 && std::strncmp(argv[1], "--watch", 7) == 0) serveTable();
    // Keep the image's game memory referenced.
    return gameMemory.after[0] == 0x47 ? 0 : 2;
}
