#include "dictionary_cache.h"

#include <algorithm>

#include "content_stamp.h"
#include "file_opening.h"
#include "folder_listing.h"
#include "font_faces.h"
#include "http_exchange.h"

namespace {

// Far beyond the game's own (three 1024² textures are 3 to 12 MB).
constexpr std::size_t kLargestDictionary = 128u << 20;

// The first entry, in name order, whose name matches without regard to case.
bool findEntry(const std::string& folder, const char* name, bool wantFolder, std::string& found) {
    std::vector<FolderEntry> entries;
    if (!listFolder(folder, entries)) return false;
    // The listing has no order of its own. Sorting makes the choice repeatable: of "Models" and
    // "models" side by side, "Models" wins, as capitals sort first.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    for (const FolderEntry& entry : entries) {
        const bool kind = wantFolder ? entry.isFolder : entry.isRegularFile;
        if (kind && equalsIgnoringCase(entry.name, name)) {
            found = entry.name;
            return true;
        }
    }
    return false;
}

// The first link, in name order, whose name matches without regard to case.
bool findLink(const std::string& folder, const char* name, std::string& found) {
    std::vector<FolderEntry> entries;
    if (!listFolder(folder, entries)) return false;
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    for (const FolderEntry& entry : entries) {
        if (entry.isLink && equalsIgnoringCase(entry.name, name)) {
            found = entry.name;
            return true;
        }
    }
    return false;
}

}  // namespace

bool dictionaryPathHasLink(std::string& link) {
    if (findLink(".", "models", link)) return true;
    std::string models;
    std::string fonts;
    if (!findModelsFolder(models) || !findLink(models, "fonts.txd", fonts)) return false;
    link = models + "/" + fonts;
    return true;
}

bool decodeFontTextures(const std::string& bytes, TextureDictionary& textures, std::string& why) {
    const ByteSpan span{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
    const FileBytes file = fileBytesOf(span);
    // Only the fonts' textures are decoded: a dictionary may hold many more.
    bool usable = listTextureDictionary(file, textures, why);
    for (int id = 0; usable && id < 3; ++id) {
        Texture* texture = findTexture(textures, kFontFaces[id].textureName);
        // A font's texture that the dictionary lacks is no failure here, and one that already has
        // its pixels is not decoded again.
        if (texture != nullptr && texture->rgba.empty()) usable = decodeTextureOf(file, *texture, why);
    }
    return usable;
}

bool findModelsFolder(std::string& path) { return findEntry(".", "models", true, path); }

bool findDictionaryPath(std::string& path) {
    std::string models;
    std::string fonts;
    if (!findEntry(".", "models", true, models) || !findEntry(models, "fonts.txd", false, fonts)) return false;
    path = models + "/" + fonts;
    return true;
}

DictionaryState refreshDictionary(DictionaryCache& cache, std::string& why) {
    std::string path;
    if (!findDictionaryPath(path)) {
        cache = DictionaryCache{};
        why = "the folder has no models/fonts.txd";
        return DictionaryState::missing;
    }
    std::uint64_t fileSize = 0;
    std::int64_t fileTime = 0;
    const bool told = fileSizeAndTimeOf(path, fileSize, fileTime);
    if (told && path == cache.path && fileSize == cache.fileSize && fileTime == cache.fileTime) return DictionaryState::ready;
    std::string bytes;
    const WholeFileRead read = readWholeFile(path.c_str(), kLargestDictionary, bytes);
    if (read != WholeFileRead::read) {
        cache = DictionaryCache{};
        std::string reason;
        if (read == WholeFileRead::missing && tryOpeningFolderFile(path, reason) == FileOpening::failed) {
            why = path + " cannot be opened: " + reason;
            return DictionaryState::blocked;
        }
        why = path + (read == WholeFileRead::tooLarge ? ": larger than 128 MB" : ": cannot be read");
        return read == WholeFileRead::missing ? DictionaryState::missing : DictionaryState::unreadable;
    }
    const std::string stamp = stampOfBytes(bytes);
    // A file read while it changed is read again next time; so is one changed
    // within the last seconds, as a change in the same tick of the system's
    // clock would leave its time as it was.
    std::uint64_t sizeAfter = 0;
    std::int64_t timeAfter = 0;
    if (!told || !fileSizeAndTimeOf(path, sizeAfter, timeAfter) || sizeAfter != fileSize || timeAfter != fileTime ||
        isRecentChange(fileTime)) {
        fileSize = 0;
        fileTime = -1;
    }
    if (path == cache.path && stamp == cache.stamp) {
        cache.fileSize = fileSize;
        cache.fileTime = fileTime;
        return DictionaryState::ready;
    }
    cache = DictionaryCache{};
    if (!decodeFontTextures(bytes, cache.textures, why)) {
        cache = DictionaryCache{};
        why = path + ": " + why;
        return DictionaryState::unreadable;
    }
    cache.path = path;
    cache.stamp = stamp;
    cache.fileSize = fileSize;
    cache.fileTime = fileTime;
    return DictionaryState::ready;
}
