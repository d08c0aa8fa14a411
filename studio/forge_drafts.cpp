/*
 * Keeps the newest drafts in a queue, under ids that count on from 1 and are not given again after
 * a draft is dropped.
 */
#include "forge_drafts.h"

#include "dictionary_cache.h"

ForgeDraft* keepDraft(ForgeDrafts& drafts, std::string bytes, const std::string& baseStamp, std::string& why) {
    ForgeDraft draft;
    // Decoded before the bytes are moved away and before an id is taken, so a failure leaves
    // drafts unchanged.
    if (!decodeFontTextures(bytes, draft.textures, why)) return nullptr;
    draft.bytes = std::move(bytes);
    draft.baseStamp = baseStamp;
    draft.id = ++drafts.lastId;
    drafts.kept.push_back(std::move(draft));
    while (drafts.kept.size() > kKeptDrafts) drafts.kept.pop_front();
    // A deque keeps its other elements in place when its ends change, so the pointer holds until
    // four more drafts push this one out.
    return &drafts.kept.back();
}

ForgeDraft* findDraft(ForgeDrafts& drafts, unsigned id) {
    for (ForgeDraft& draft : drafts.kept) {
        if (draft.id == id) return &draft;
    }
    return nullptr;
}
