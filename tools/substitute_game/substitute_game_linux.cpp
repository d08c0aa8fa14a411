// The Linux stand-in for a game build, for tests of the native plugins:
// maps the game's memory at its absolute addresses, puts one build's
// signature bytes and font table there, then loads the given plugins.
//
//   substitute_game_linux [MODE] BUILD PLUGIN...
//     BUILD 1 to 4, 0 for no game memory, 5 for game memory of no known build
//     MODE --watch: the table's pages are read-only, as a game's data may be;
//          after the load the game keeps running and prints, for each line on
//          standard input, its table's bytes in hexadecimal and the
//          protection of their first page; it ends at the end of the input
//     MODE --watch-unload: the same, with the plugins unloaded after the load
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "substitute_table.h"

namespace {

constexpr unsigned long kMemoryStart = 0x470000;
constexpr unsigned long kMemoryEnd = 0x610000;

unsigned char* at(unsigned long address) { return reinterpret_cast<unsigned char*>(address); }

void putWord(unsigned long address, unsigned long word) {
    for (int i = 0; i < 4; ++i) at(address)[i] = static_cast<unsigned char>(word >> (8 * i));
}

const unsigned long tables[] = {0, 0x5FD120, 0x5FCF08, 0x609F00, 0x5FCF08, 0x5FCF08};
constexpr unsigned long kPage = 0x1000;
constexpr unsigned long kTableBytes = 1158;

bool mapGameMemory(int build) {
    void* memory = mmap(at(kMemoryStart), kMemoryEnd - kMemoryStart, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (memory != at(kMemoryStart)) return false;
    const unsigned long words[] = {0, 0xDD61E800, 0x005F3428, 0x00600428, 0x0BADF00D, 0x0BADF00D};
    const unsigned long confirming[] = {0, 0x5C1E70, 0x5C2130, 0x5C6FD0, 0, 0};
    putWord(0x47AEB9, words[build]);
    *at(0x4A1250) = build == 4 ? 0x10 : 0x11;
    if (confirming[build] != 0) *at(confirming[build]) = 0x55;
    for (int font = 0; font < 3; ++font) {
        for (int position = 0; position <= 192; ++position) {
            const unsigned value = substituteTableValue(build, font, position);
            unsigned char* place = at(tables[build] + 386 * font + 2 * position);
            place[0] = static_cast<unsigned char>(value & 0xFF);
            place[1] = static_cast<unsigned char>(value >> 8);
        }
    }
    return true;
}

void protectTable(int build) {
    const unsigned long first = tables[build] / kPage * kPage;
    const unsigned long end = (tables[build] + kTableBytes + kPage - 1) / kPage * kPage;
    mprotect(at(first), end - first, PROT_READ);
}

// The permissions /proc/self/maps gives the mapping that holds address.
void printProtection(unsigned long address) {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    char line[512];
    while (maps != nullptr && std::fgets(line, sizeof line, maps) != nullptr) {
        unsigned long start = 0;
        unsigned long end = 0;
        char permissions[5] = "";
        if (std::sscanf(line, "%lx-%lx %4s", &start, &end, permissions) == 3 && address >= start && address < end) {
            std::printf(" %s", permissions);
        }
    }
    if (maps != nullptr) std::fclose(maps);
}

// For each line on standard input: the table's bytes and its protection.
void serveTable(int build) {
    char request[256];
    while (std::fgets(request, sizeof request, stdin) != nullptr) {
        for (unsigned long i = 0; i < kTableBytes; ++i) {
            std::printf("%02X", *reinterpret_cast<volatile unsigned char*>(tables[build] + i));
        }
        printProtection(tables[build]);
        std::printf("\n");
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool watch = argc > 1 && std::strncmp(argv[1], "--watch", 7) == 0;
    const bool unload = argc > 1 && std::strcmp(argv[1], "--watch-unload") == 0;
    const int first = watch ? 2 : 1;
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: substitute_game_linux [--watch|--watch-unload] BUILD PLUGIN...\n");
        return 2;
    }
    const int build = std::atoi(argv[first]);
    if (build < 0 || build > 5 || (build > 0 && !mapGameMemory(build))) {
        std::fprintf(stderr, "cannot lay out the game's memory\n");
        return 3;
    }
    if (watch && build > 0) protectTable(build);
    void* plugins[64];
    int pluginCount = 0;
    for (int i = first + 1; i < argc && pluginCount < 64; ++i) {
        plugins[pluginCount] = dlopen(argv[i], RTLD_NOW);
        if (plugins[pluginCount] == nullptr) {
            std::fprintf(stderr, "cannot load %s: %s\n", argv[i], dlerror());
            return 1;
        }
        ++pluginCount;
    }
    if (unload) {
        for (int i = 0; i < pluginCount; ++i) dlclose(plugins[i]);
    }
    if (watch && build > 0) serveTable(build);
    if (watch && build == 0) {
        while (std::fgetc(stdin) != EOF) {
        }
    }
    return 0;
}
