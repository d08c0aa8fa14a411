/*
 * Searches the embedded files in order for an exact, case-sensitive name.
 */
#include <cstring>

#include "web_files.h"

const WebFile* findWebFile(const char* name) {
    for (std::size_t i = 0; i < kWebFileCount; ++i) {
        if (std::strcmp(kWebFiles[i].name, name) == 0) return &kWebFiles[i];
    }
    return nullptr;
}
