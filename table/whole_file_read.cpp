#include "whole_file_read.h"

#include <cstdio>

#include "file_access.h"

WholeFileRead readWholeFile(const char* path, std::uint64_t largest, std::vector<unsigned char>& bytes) {
    bytes.clear();
    std::FILE* file = openRegularFile(path, "rb");
    if (file == nullptr) return WholeFileRead::missing;
    unsigned char chunk[65536];
    bool tooLarge = false;
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        if (bytes.size() + got > largest) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || tooLarge) bytes.clear();
    return failed ? WholeFileRead::unreadable : tooLarge ? WholeFileRead::tooLarge : WholeFileRead::read;
}

bool readWholeInput(const char* path, std::uint64_t largest, const char* tooLarge, std::vector<unsigned char>& bytes,
                    std::string& why) {
    switch (readWholeFile(path, largest, bytes)) {
        case WholeFileRead::read: return true;
        case WholeFileRead::missing: why = "cannot be opened (no regular file)"; return false;
        case WholeFileRead::unreadable: why = "cannot be read"; return false;
        case WholeFileRead::tooLarge: why = tooLarge; return false;
    }
    return false;
}
