// What the server keeps between requests.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dictionary_cache.h"
#include "forge_drafts.h"
#include "forge_in_memory.h"

// The faces of the font file last drawn from, kept with its size and change
// time: a collection's faces are listed once, not at every drawing.
struct FaceListCache {
    std::string file;
    std::uint64_t size = 0;
    std::int64_t time = -1;
    std::vector<ForgeFaceName> faces;
    bool listed = false;  // false: the file's faces could not be listed
};

struct StudioState {
    std::string token;   // 32 hex digits, new at each start
    unsigned port;       // the one the server listens on
    std::string folder;  // the game folder's full path; it is the working folder
    bool quitRequested;  // set by POST /api/quit: the server ends after answering
    bool pageOpened;     // set once the printed address was asked for with its token
    DictionaryCache dictionary;
    ForgeDrafts drafts;  // the Forge panel's, newest last
    FaceListCache faces;
    // Set by the server: forges are drawn off the serving thread, one at a
    // time. A forge checked and read waits in submittedForge for the server;
    // POST /api/forge/cancel sets cancelForges for it.
    bool forgeElsewhere = false;
    std::shared_ptr<struct ForgeJob> submittedForge;
    bool cancelForges = false;
};
