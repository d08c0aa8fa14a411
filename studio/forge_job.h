// A drawing asked for by POST /api/forge: checked and its files read on the
// thread that serves requests, drawn on another (drawForgeJob), answered on
// the serving thread again. The input points into the job's own fields; while
// it is drawn only its two flags are shared.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "forge_in_memory.h"
#include "prop_table.h"

struct ForgeJob {
    ForgeInput input;
    std::vector<unsigned char> fontBytes;
    std::string baseBytes;
    ByteSpan baseSpan{nullptr, 0};
    PropTable table{};
    bool overBase = false;
    std::string basePath, tableSource, baseStamp;
    bool fileTold = false;  // the font file's size and time were had
    std::uint64_t fontSize = 0;
    std::int64_t fontTime = 0;
    // Written by the drawing:
    ForgeOutput output;
    bool drawn = false;
    bool outOfMemory = false;
    bool broke = false;  // any other failure
    std::atomic<bool> cancelled{false};  // set by the serving thread: the drawing ends at its next glyph
    std::atomic<bool> finished{false};   // set by the drawing once all the above is written
};

// The drawing alone: any thread.
void drawForgeJob(ForgeJob& job);
