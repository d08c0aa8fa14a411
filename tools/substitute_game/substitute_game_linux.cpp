// The Linux stand-in for a game build, for tests of the native Glyphprobe:
// maps the game's memory at its absolute addresses, puts one build's
// signature bytes and font table there, then loads the given plugins.
//
//   substitute_game_linux BUILD PLUGIN...   BUILD 1 to 4, or 0 for no game memory
#include <dlfcn.h>
#include <sys/mman.h>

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

bool mapGameMemory(int build) {
    void* memory = mmap(at(kMemoryStart), kMemoryEnd - kMemoryStart, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (memory != at(kMemoryStart)) return false;
    const unsigned long words[] = {0, 0xDD61E800, 0x005F3428, 0x00600428, 0x0BADF00D};
    const unsigned long confirming[] = {0, 0x5C1E70, 0x5C2130, 0x5C6FD0, 0};
    const unsigned long tables[] = {0, 0x5FD120, 0x5FCF08, 0x609F00, 0x5FCF08};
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: substitute_game_linux BUILD PLUGIN...\n");
        return 2;
    }
    const int build = std::atoi(argv[1]);
    if (build < 0 || build > 4 || (build > 0 && !mapGameMemory(build))) {
        std::fprintf(stderr, "cannot lay out the game's memory\n");
        return 3;
    }
    for (int i = 2; i < argc; ++i) {
        if (dlopen(argv[i], RTLD_NOW) == nullptr) {
            std::fprintf(stderr, "cannot load %s: %s\n", argv[i], dlerror());
            return 1;
        }
    }
    return 0;
}
