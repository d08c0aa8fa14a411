// Dictionaries drawn by the Forge panel and not saved yet: the last few,
// each with its bytes, its fonts' textures and their PNGs once asked for.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "txd_reader.h"

struct ForgeDraft {
    unsigned id = 0;
    std::string bytes;      // the dictionary as it would be written
    std::string baseStamp;  // the stamp of the folder's dictionary it was drawn over, "" for a new one
    TextureDictionary textures;
    std::vector<unsigned char> png[3];  // by font id, empty until encoded
};

struct ForgeDrafts {
    std::deque<ForgeDraft> kept;  // oldest first
    unsigned lastId = 0;
};

constexpr std::size_t kKeptDrafts = 4;
// The memory the kept drafts may hold in all (dictionaries, decoded textures,
// PNGs): a 32-bit build has some 2 GB for everything.
constexpr std::size_t kMostDraftBytes = 512u << 20;

// The memory a draft holds.
std::size_t draftBytesOf(const ForgeDraft& draft);

// Drops the oldest drafts until the rest, with a new one of about newBytes,
// fit within kMostDraftBytes and kKeptDrafts: called before a new one is drawn.
void makeRoomForDraft(ForgeDrafts& drafts, std::size_t newBytes);

// Keeps the dictionary as a new draft, dropping the oldest past kKeptDrafts
// or kMostDraftBytes;
// nullptr, with why, when its fonts' textures cannot be decoded.
ForgeDraft* keepDraft(ForgeDrafts& drafts, std::string bytes, const std::string& baseStamp, std::string& why);

// The draft of that id, or nullptr when there is none (never was, or dropped).
ForgeDraft* findDraft(ForgeDrafts& drafts, unsigned id);
