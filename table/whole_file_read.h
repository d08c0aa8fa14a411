// A regular file read whole into memory, for inputs that are read entirely
// (a font, a dictionary to rewrite), with a bound on their size.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class WholeFileRead {
    read,
    missing,     // no regular file that can be opened for reading
    unreadable,  // a read failed part-way
    tooLarge,    // larger than the bound: nothing of it is kept
};

WholeFileRead readWholeFile(const char* path, std::uint64_t largest, std::vector<unsigned char>& bytes);

// What a read that is no WholeFileRead::read says of the file: "cannot be
// opened (no regular file)", "cannot be read", or tooLarge.
const char* wholeFileReadWhy(WholeFileRead read, const char* tooLarge);

// The same for a command's input; false, with why ("cannot be opened (no
// regular file)", "cannot be read" or tooLarge), when it cannot be read.
bool readWholeInput(const char* path, std::uint64_t largest, const char* tooLarge, std::vector<unsigned char>& bytes,
                    std::string& why);
