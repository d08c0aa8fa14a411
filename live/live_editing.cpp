#include "live_editing.h"

#include <cstring>

#include "file_stamp.h"
#include "host_memory.h"
#include "host_memory_write.h"
#include "live_log.h"
#include "load_time_export.h"
#include "prop_table.h"
#include "prop_text_reader.h"
#include "prop_text_writer.h"

#ifndef GLYPH_VERSION
#define GLYPH_VERSION "?"
#endif

namespace {

constexpr std::size_t kValueCount = kFontCount * (kPropCount + 1);

std::uintptr_t liveTableAddress = 0;
FileStamp lastSeen{};     // at the previous look
FileStamp lastApplied{};  // of the text the game's table follows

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

// The game's table is the starting point; what the text gives goes over it.
void applyLiveFile() {
    PropTable game{};
    if (!readGameTable(game)) {
        logLive("The table at 0x%lX cannot be read any more; nothing is applied.",
                static_cast<unsigned long>(liveTableAddress));
        return;
    }
    propTable = game;
    switch (readPropTextQuietly(kLiveFile)) {
        case PropTextRead::missing: return;  // gone again: the next look sees it
        case PropTextRead::unreadable:
            logLive("%s cannot be read; the game's table stays as it is.", kLiveFile);
            return;
        case PropTextRead::noValues:
            logLive("%s holds no [PROP] or [UNPROP] values; the game's table stays as it is.", kLiveFile);
            return;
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
        return;
    }
    if (!hostWriteValues16(liveTableAddress, after, kValueCount)) {
        logLive("%s: the table at 0x%lX cannot be written; the game's table stays as it is.", kLiveFile,
                static_cast<unsigned long>(liveTableAddress));
        return;
    }
    logLive("%s applied: %d values changed.", kLiveFile, changed);
}

}  // namespace

bool startLiveEditing(GameBuild build, std::uintptr_t tableAddress) {
    startLiveLog();
    liveTableAddress = tableAddress;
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
    if (stampOf(kLiveFile).exists) {
        applyLiveFile();
    } else if (writePropText(kLiveFile, kLiveFile, gameMemorySource(liveTableAddress))) {
        logLive("%s written with the game's table: edit it and save, and the game follows.", kLiveFile);
    } else {
        logLive("%s cannot be written.", kLiveFile);
    }
    lastSeen = lastApplied = stampOf(kLiveFile);
    return true;
}

void checkLiveFile() {
    const FileStamp now = stampOf(kLiveFile);
    const bool settled = sameStamp(now, lastSeen);
    lastSeen = now;
    if (!now.exists) {
        lastApplied = now;  // a file that comes back is applied again
        return;
    }
    if (!settled || sameStamp(now, lastApplied)) return;
    lastApplied = now;
    applyLiveFile();
}
