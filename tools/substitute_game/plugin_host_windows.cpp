// A program that is no game: its image lies far from the game's addresses
// (image base 0x10000000), so the build probes find no committed memory there.
// It loads every *.asi file of the current folder; exit status 0 when all loaded.
#include <windows.h>

#include <cstdio>

int main() {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("*.asi", &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int failures = 0;
    do {
        if (LoadLibraryA(found.cFileName) == nullptr) {
            std::printf("cannot load %s (error %lu)\n", found.cFileName, GetLastError());
            ++failures;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return failures == 0 ? 0 : 1;
}
