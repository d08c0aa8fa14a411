#include "live_editing.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "file_access.h"
#include "host_memory.h"
#include "host_memory_write.h"
#include "live_log.h"
#include "load_time_export.h"
#include "path_facts.h"
#include "prop_table.h"
#include "prop_text_reader.h"
#include "prop_text_writer.h"

#ifndef GLYPH_VERSION
#define GLYPH_VERSION "?"
#endif

namespace {

constexpr std::size_t kValueCount = kFontCount * (kPropCount + 1);
constexpr std::size_t kPathBytes = 4096;

// What the last look found; each refusal is logged once when it begins.
enum class Found { nothing, missing, folder, notAFile, tooLarge, unreadable, read };

std::uintptr_t liveTableAddress = 0;
char folderPath[kPathBytes] = ".";
char filePath[kPathBytes] = "fontsLIVE.dat";
Found lastFound = Found::nothing;
bool knowLastBytes = false;

// As last written or applied. Made on first use: the load runs before the
// plugin's own static initialisation is done. Never destroyed: as the game
// exits, the watcher thread may still be reading while the plugin's static
// destructors run (Wine ends the other threads without waiting for them).
std::vector<unsigned char>& lastBytes() {
    static std::vector<unsigned char>* const bytes = new std::vector<unsigned char>();
    return *bytes;
}

// Joins name to the current folder; the plain name where that cannot be done.
void fixPath(const char* name, char (&path)[kPathBytes]) {
    const char separator[2] = {pathSeparator(), '\0'};
    const std::size_t length = std::strlen(folderPath);
    const bool ends = length > 0 && folderPath[length - 1] == separator[0];
    const int written = std::snprintf(path, sizeof path, "%s%s%s", folderPath, ends ? "" : separator, name);
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof path) std::snprintf(path, sizeof path, "%s", name);
}

void fixPaths(char (&logPath)[kPathBytes]) {
    if (!currentFolder(folderPath, sizeof folderPath)) std::snprintf(folderPath, sizeof folderPath, ".");
    fixPath(kLiveFile, filePath);
    fixPath(kLiveLogFile, logPath);
}

// The values in block order: each font's 192 proportional values, then its unproportional one.
void valuesOf(const PropTable& table, std::uint16_t (&values)[kValueCount]) {
    std::size_t at = 0;
    for (const FontProps& font : table.font) {
        for (std::uint16_t value : font.prop) values[at++] = value;
        values[at++] = font.unprop;
    }
}

bool readGameTable(PropTable& table) {
    if (!hostMemoryReadable(liveTableAddress, kPropTableBytes)) return false;
    unsigned char bytes[kPropTableBytes];
    hostCopyBytes(liveTableAddress, bytes, sizeof bytes);
    tableFromBytes(table, bytes);
    return true;
}

enum class BytesRead { read, cannotRead, tooLarge };

// The whole file, never more than kLargestLiveFile bytes of it.
BytesRead readLiveBytes(std::vector<unsigned char>& bytes, const char* path = filePath) {
    std::FILE* file = openRegularFile(path, "rb");
    if (file == nullptr) return BytesRead::cannotRead;
    bytes.clear();
    unsigned char chunk[16384];
    BytesRead result = BytesRead::read;
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > kLargestLiveFile) {
            result = BytesRead::tooLarge;
            break;
        }
        if (got < sizeof chunk) {
            if (std::ferror(file) != 0) result = BytesRead::cannotRead;
            break;
        }
    }
    std::fclose(file);
    return result;
}

// Logs line (naming the live file) when the look finds something else than the last one did.
void found(Found what, const char* line) {
    if (what != lastFound && line != nullptr) logLive(line, kLiveFile);
    lastFound = what;
    // A file that comes back is applied again; one that was held keeps what it was.
    if (what != Found::read && what != Found::unreadable) knowLastBytes = false;
}

// The game's table is the starting point; what the text gives goes over it.
// False when the text could not be read through.
bool applyLiveFile() {
    PropTable game{};
    if (!readGameTable(game)) {
        logLive("The table at 0x%lX cannot be read any more; nothing is applied.",
                static_cast<unsigned long>(liveTableAddress));
        return true;
    }
    propTable = game;
    switch (readPropTextQuietly(filePath)) {
        case PropTextRead::missing:
        case PropTextRead::unreadable: return false;
        case PropTextRead::noValues:
            logLive("%s holds no [PROP] or [UNPROP] values; the game's table stays as it is.", kLiveFile);
            return true;
        case PropTextRead::values: break;
    }
    std::uint16_t before[kValueCount];
    std::uint16_t after[kValueCount];
    valuesOf(game, before);
    valuesOf(propTable, after);
    int changed = 0;
    for (std::size_t i = 0; i < kValueCount; ++i) changed += before[i] != after[i];
    if (changed == 0) {
        logLive("%s applied: it holds the game's values already.", kLiveFile);
        return true;
    }
    if (!hostWriteValues16(liveTableAddress, after, kValueCount)) {
        logLive("%s: the table at 0x%lX cannot be written; the game's table stays as it is.", kLiveFile,
                static_cast<unsigned long>(liveTableAddress));
        return true;
    }
    logLive("%s applied: %d %s changed.", kLiveFile, changed, changed == 1 ? "value" : "values");
    return true;
}

constexpr const char* kUnreadable =
    "%s cannot be read now (another program may hold it); it is looked at again every 100 ms until it can.";

}  // namespace

bool startLiveEditing(GameBuild build, std::uintptr_t tableAddress) {
    char logPath[kPathBytes];
    fixPaths(logPath);
    startLiveLog(logPath);
    liveTableAddress = tableAddress;
    lastFound = Found::nothing;
    knowLastBytes = false;
    if (build <= kBuildUnrecognised || tableAddress == 0) {
        logLive("Glyphlive " GLYPH_VERSION " loaded: no known build of the game in this process; nothing is done.");
        return false;
    }
    if (!hostMemoryReadable(tableAddress, kPropTableBytes)) {
        logLive("Glyphlive " GLYPH_VERSION " loaded: build %s, but its table at 0x%lX cannot be read; nothing is done.",
                targetNameOfBuild(build), static_cast<unsigned long>(tableAddress));
        return false;
    }
    logLive("Glyphlive " GLYPH_VERSION " loaded: build %s, table at 0x%lX.", targetNameOfBuild(build),
            static_cast<unsigned long>(tableAddress));
    return true;
}

void startLiveFile() {
    if (factsOf(filePath).kind != PathKind::missing) {
        lookAtLiveFile();
        return;
    }
    // Written beside it and moved in only while there is none: a save made
    // meanwhile is the user's, and is applied instead.
    char temporary[kPathBytes] = "";
    const bool written = temporaryPathBeside(filePath, temporary, sizeof temporary) &&
                         writePropText(temporary, kLiveFile, gameMemorySource(liveTableAddress));
    // Its own text is no edit: the game holds it already.
    knowLastBytes = written && readLiveBytes(lastBytes(), temporary) == BytesRead::read;
    if (!written || !moveUnlessPresent(temporary, filePath)) {
        if (temporary[0] != '\0') std::remove(temporary);
        knowLastBytes = false;
        if (written && factsOf(filePath).kind != PathKind::missing) {
            lookAtLiveFile();
        } else {
            logLive("%s cannot be written.", kLiveFile);
        }
        return;
    }
    lastFound = Found::read;
    logLive("%s written with the game's table: edit it and save, and the game follows.", kLiveFile);
}

const char* liveFolder() { return folderPath; }

std::vector<unsigned char> liveFileNow() {
    std::vector<unsigned char> bytes;
    const PathFacts facts = factsOf(filePath);
    if (facts.kind != PathKind::regular || facts.size > kLargestLiveFile || readLiveBytes(bytes) != BytesRead::read) {
        bytes.clear();
    }
    return bytes;
}

const char* liveFilePath() { return filePath; }

bool lookAtLiveFile() {
    const PathFacts facts = factsOf(filePath);
    switch (facts.kind) {
        case PathKind::missing: found(Found::missing, nullptr); return false;
        case PathKind::folder: found(Found::folder, "%s is a folder, not a file; it is not read."); return false;
        case PathKind::other:
            found(Found::notAFile, "%s is a FIFO or a device, not a file; it is not read.");
            return false;
        case PathKind::regular: break;
    }
    constexpr const char* kTooLarge = "%s is larger than 1 MiB, too large for a table text; it is not read.";
    if (facts.size > kLargestLiveFile) {
        found(Found::tooLarge, kTooLarge);
        return false;
    }
    std::vector<unsigned char> bytes;
    switch (readLiveBytes(bytes)) {
        case BytesRead::cannotRead: found(Found::unreadable, kUnreadable); return true;
        case BytesRead::tooLarge: found(Found::tooLarge, kTooLarge); return false;
        case BytesRead::read: break;
    }
    found(Found::read, nullptr);
    if (knowLastBytes && bytes == lastBytes()) return false;
    // Read again by the text reader: a save after the bytes above wakes the
    // watcher once more, and those bytes then differ from lastBytes.
    if (!applyLiveFile()) {
        found(Found::unreadable, kUnreadable);
        return true;
    }
    lastBytes().swap(bytes);
    knowLastBytes = true;
    return false;
}
