// The page's files, embedded at build time from studio/web/ (the generated
// web_files.cpp), so that the program is one file.
#pragma once
#include <cstddef>

struct WebFile {
    const char* name;         // relative to studio/web/, with '/': "index.html"
    const char* contentType;  // from the name's extension
    const unsigned char* bytes;
    std::size_t size;
};

extern const WebFile kWebFiles[];
extern const std::size_t kWebFileCount;

// The file of that name, or nullptr.
const WebFile* findWebFile(const char* name);
