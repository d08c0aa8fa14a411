/*
 * Cuts a path down to its last component, then swaps the extension for .txt in a local copy.
 */
#include "text_file_name.h"

#include <cstdio>
#include <cstring>

void deriveTextFileName(const char* executableName, char (&textFileName)[kTextFileNameBytes]) {
    const char* name = executableName;
    if (name[0] != '\0' && name[1] == ':') name += 2;
    for (const char* p = name; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/') name = p + 1;
    }
    char baseName[kBaseNameBytes];
    std::snprintf(baseName, sizeof baseName, "%s", name);
    // Only the last dot counts: game.v2.exe gives game.v2.txt.
    if (char* dot = std::strrchr(baseName, '.')) *dot = '\0';
    std::snprintf(textFileName, sizeof textFileName, "%s.txt", baseName);
}
