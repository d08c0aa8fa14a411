/*
 * Picks files out of a listing in the listing's order; keep is asked only about regular files that
 * are no links.
 */
#include "folder_listing.h"

std::vector<std::string> keptFiles(const std::vector<FolderEntry>& entries, const std::string& prefix,
                                   bool (*keep)(const std::string& name, const std::string& path)) {
    std::vector<std::string> kept;
    for (const FolderEntry& entry : entries) {
        if (entry.isRegularFile && !entry.isLink && keep(entry.name, prefix + entry.name)) kept.push_back(prefix + entry.name);
    }
    return kept;
}
