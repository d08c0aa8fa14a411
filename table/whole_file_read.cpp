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
        // Tested before the chunk is added, so bytes never holds more than largest: with a bound
        // of 10, a file of 10 bytes passes and one of 11 does not.
        if (bytes.size() + got > largest) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // Asked before fclose, which ends the stream; fread returns 0 for an error as well as for the
    // end.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || tooLarge) bytes.clear();
    return failed ? WholeFileRead::unreadable : tooLarge ? WholeFileRead::tooLarge : WholeFileRead::read;
}

const char* wholeFileReadWhy(WholeFileRead read, const char* tooLarge) {
    switch (read) {
        case WholeFileRead::read: return "";
        case WholeFileRead::missing: return "cannot be opened (no regular file)";
        case WholeFileRead::unreadable: return "cannot be read";
        case WholeFileRead::tooLarge: return tooLarge;
    }
    return "";
}

bool readWholeInput(const char* path, std::uint64_t largest, const char* tooLarge, std::vector<unsigned char>& bytes,
                    std::string& why) {
    const WholeFileRead read = readWholeFile(path, largest, bytes);
    if (read == WholeFileRead::read) return true;
    why = read == WholeFileRead::missing ? unopenedFileWhy(path) : wholeFileReadWhy(read, tooLarge);
    return false;
}
