// hold_file PATH SOURCE MILLISECONDS: saves SOURCE's bytes over PATH as an
// editor that keeps its file open does: opened without sharing, rewritten in
// place, held for MILLISECONDS after "held" is printed, then let go. For
// tests of programs that must wait until they can read the file.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: hold_file PATH SOURCE MILLISECONDS\n");
        return 2;
    }
    std::vector<char> bytes;
    if (std::FILE* source = std::fopen(argv[2], "rb")) {
        char chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, source)) > 0;) {
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        std::fclose(source);
    } else {
        return 1;
    }
    HANDLE file = CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    const bool whole = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
                       written == bytes.size();
    std::printf("held\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::atoi(argv[3])));
    CloseHandle(file);
    return whole ? 0 : 1;
}
