#include "forge_drafts.h"

#include "dictionary_cache.h"

std::size_t draftBytesOf(const ForgeDraft& draft) {
    std::size_t bytes = draft.bytes.size();
    for (const Texture& texture : draft.textures) bytes += texture.rgba.size();
    for (const std::vector<unsigned char>& png : draft.png) bytes += png.size();
    return bytes;
}

void makeRoomForDraft(ForgeDrafts& drafts, std::size_t newBytes) {
    std::size_t kept = 0;
    for (const ForgeDraft& draft : drafts.kept) kept += draftBytesOf(draft);
    while (!drafts.kept.empty() && (drafts.kept.size() >= kKeptDrafts || kept + newBytes > kMostDraftBytes)) {
        kept -= draftBytesOf(drafts.kept.front());
        drafts.kept.pop_front();
    }
}

ForgeDraft* keepDraft(ForgeDrafts& drafts, std::string bytes, const std::string& baseStamp, std::string& why) {
    ForgeDraft draft;
    if (!decodeFontTextures(bytes, draft.textures, why)) return nullptr;
    draft.bytes = std::move(bytes);
    draft.baseStamp = baseStamp;
    draft.id = ++drafts.lastId;
    makeRoomForDraft(drafts, draftBytesOf(draft));
    drafts.kept.push_back(std::move(draft));
    return &drafts.kept.back();
}

ForgeDraft* findDraft(ForgeDrafts& drafts, unsigned id) {
    for (ForgeDraft& draft : drafts.kept) {
        if (draft.id == id) return &draft;
    }
    return nullptr;
}
