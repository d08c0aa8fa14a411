#include "target_list_append.h"

#include <cstdio>
#include <cstring>

#include "target_list.h"

namespace {

const char* const kListHeader =
    "# IntrvlAddr.dat: the game executables Glyphwright may work on.\r\n"
    "#\r\n"
    "# One target a line: a name (one word), the executable's file name (no\r\n"
    "# blanks; absolute, or relative to the folder Glyphwright runs in) and the\r\n"
    "# file offset of the font table in that executable: 0x and hexadecimal\r\n"
    "# digits. Blanks, tabs or commas separate the three; anything after the\r\n"
    "# offset is ignored. Lines starting with # and empty lines are comments.\r\n"
    "# The targets get the IDs 0, 1, 2 ... in the order of their lines.\r\n"
    "#\r\n";

bool isListed(std::uint32_t offset, const char* path) {
    for (const TargetEntry& entry : targetList) {
        if (entry.complete && entry.offset == offset && std::strcmp(entry.fileName, path) == 0) return true;
    }
    return false;
}

// An existing list whose last line has no line end gets one first.
bool endsWithLineEnd(std::FILE* list) {
    if (std::fseek(list, -1, SEEK_END) != 0) return true;  // empty
    return std::fgetc(list) == '\n';
}

}  // namespace

AppendResult appendTarget(const ScoutFinding& finding, const char* path) {
    targetList.clear();
    loadTargets();
    if (isListed(finding.tableOffset, path)) return AppendResult::alreadyListed;

    std::FILE* existing = std::fopen(kTargetListFile, "rb");
    const bool isNew = existing == nullptr;
    const bool needsLineEnd = !isNew && !endsWithLineEnd(existing);
    if (existing != nullptr) std::fclose(existing);

    std::FILE* list = std::fopen(kTargetListFile, "ab");
    if (list == nullptr) return AppendResult::failed;
    if (isNew) std::fputs(kListHeader, list);
    if (needsLineEnd) std::fputs("\r\n", list);
    const std::string line = targetLineOf(finding, path) + "\r\n";
    const bool written = std::fwrite(line.data(), 1, line.size(), list) == line.size();
    const bool closed = std::fclose(list) == 0;
    return written && closed ? AppendResult::added : AppendResult::failed;
}
