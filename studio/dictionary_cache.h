// The folder's font dictionary, decoded once and again only when its bytes
// change, with each font's texture as PNG once asked for.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "txd_reader.h"

struct DictionaryCache {
    std::string path;   // relative to the folder, as found: "models/FONTS.TXD"
    std::string stamp;  // of the bytes textures came from
    // The file's size and change time when it was read: while they stay, it
    // is not read again.
    std::uint64_t fileSize = 0;
    std::int64_t fileTime = 0;
    TextureDictionary textures;
    std::vector<unsigned char> png[3];  // by font id, empty until encoded
};

enum class DictionaryState {
    missing,     // no models/fonts.txd in the folder, in any letter case
    unreadable,  // why says what is wrong
    blocked,     // there but it cannot be opened: why gives the system's reason
    ready,
};

// Looks for the dictionary afresh and brings the cache up to its content,
// reading and hashing it again only when its size or change time moved.
DictionaryState refreshDictionary(DictionaryCache& cache, std::string& why);

// The dictionary's bytes as its fonts' textures: every texture listed, the
// fonts' decoded; false, with why, when they cannot be.
bool decodeFontTextures(const std::string& bytes, TextureDictionary& textures, std::string& why);

// The dictionary's path in the working folder, "models/fonts.txd" in any
// letter case, as the folder spells it; false when there is none.
bool findDictionaryPath(std::string& path);

// A link where the dictionary is written: "models" or "models/fonts.txd" (in
// any letter case) that is a symbolic link, whose name, as the folder spells
// it, goes in link. A save through it would write outside the folder.
bool dictionaryPathHasLink(std::string& link);

// The folder "models" in any letter case, as the folder spells it.
bool findModelsFolder(std::string& path);
