#include "folder_target_table.h"

#include <cstring>

#include "executable_access.h"
#include "target_list.h"

namespace {

bool sameTable(const PropTable& a, const PropTable& b) {
    unsigned char left[kPropTableBytes], right[kPropTableBytes];
    tableToBytes(a, left);
    tableToBytes(b, right);
    return std::memcmp(left, right, kPropTableBytes) == 0;
}

}  // namespace

bool tableOfFolderTarget(PropTable& table, std::string& source, std::string& why) {
    TargetList().swap(targetList);
    const TargetListLoad load = loadTargets();
    bool found = false;
    for (const TargetEntry& entry : targetList) {
        if (!isComplete(entry)) continue;
        propTable = PropTable{};
        if (!loadTableFromExecutable(entry.fileName, entry.offset)) continue;
        if (!found) {
            table = propTable;
            source = std::string(entry.fileName) + " (" + kTargetListFile + "'s target " + entry.name + ")";
            found = true;
        } else if (!sameTable(propTable, table)) {
            why = std::string("the executables ") + kTargetListFile + " names hold different widths";
            TargetList().swap(targetList);
            return false;
        }
    }
    TargetList().swap(targetList);
    if (found) return true;
    why = load == TargetListLoad::loaded ? std::string("no executable ") + kTargetListFile + " names here holds them"
                                         : std::string("no ") + kTargetListFile + " here names an executable that holds them";
    return false;
}
