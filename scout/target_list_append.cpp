#include "target_list_append.h"

#include <cstdio>
#include <cstring>

#include "file_access.h"
#include "target_list.h"

namespace {

bool isListed(std::uint32_t offset, const char* path) {
    for (const TargetEntry& entry : targetList) {
        if (isComplete(entry) && entry.offset == offset && std::strcmp(entry.fileName, path) == 0) return true;
    }
    return false;
}

// An existing list whose last line has no line end gets one first.
bool endsWithLineEnd(std::FILE* list) {
    if (std::fseek(list, -1, SEEK_END) != 0) return true;  // empty
    return std::fgetc(list) == '\n';
}

}  // namespace

AppendResult appendTarget(const TableFinding& finding, const char* path) {
    targetList.clear();
    const TargetListLoad load = loadTargets();
    // Writing to a list we could not read could put the header in its middle,
    // or never end (a link to a device).
    if (load == TargetListLoad::missing ? pathExists(kTargetListFile) : load != TargetListLoad::loaded) {
        return AppendResult::unreadable;
    }
    if (isListed(finding.tableOffset, path)) return AppendResult::alreadyListed;

    std::FILE* existing = std::fopen(kTargetListFile, "rb");
    const bool isNew = existing == nullptr;
    const bool needsLineEnd = !isNew && !endsWithLineEnd(existing);
    if (existing != nullptr) std::fclose(existing);

    std::FILE* list = std::fopen(kTargetListFile, "ab");
    if (list == nullptr) return AppendResult::failed;
    if (isNew) std::fputs(kTargetListHeader, list);
    if (needsLineEnd) std::fputs("\r\n", list);
    const std::string line = targetLineOf(finding, path) + "\r\n";
    const bool written = std::fwrite(line.data(), 1, line.size(), list) == line.size();
    const bool closed = std::fclose(list) == 0;
    return written && closed ? AppendResult::added : AppendResult::failed;
}
