// What the server keeps between requests.
#pragma once
#include <string>

#include "dictionary_cache.h"
#include "forge_drafts.h"

struct StudioState {
    std::string token;   // 32 hex digits, new at each start
    unsigned port;       // the one the server listens on
    std::string folder;  // the game folder's full path; it is the working folder
    bool quitRequested;  // set by POST /api/quit: the server ends after answering
    bool pageOpened;     // set once the printed address was asked for with its token
    DictionaryCache dictionary;
    ForgeDrafts drafts;  // the Forge panel's, newest last
};
