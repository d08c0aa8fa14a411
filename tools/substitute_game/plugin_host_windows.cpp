// A program that is no game: its image lies far from the game's addresses
// (image base 0x10000000), so the build probes find no committed memory there.
// It loads each DLL named on its command line; exit status 0 when all loaded.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        if (LoadLibraryA(argv[i]) == nullptr) {
            std::printf("cannot load %s (error %lu)\n", argv[i], GetLastError());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
