/*
 * Turns results from the target list into messages for the user, so that callers see only a bool
 * or a pointer. loadTargetList has to run first, since chooseTarget looks in the shared
 * targetList.
 */
#include "target_choice.h"

#include "message_sink.h"

const TargetEntry* chooseTarget(std::int32_t id) {
    // Ids equal positions in the list, because loadTargets numbers entries from 0 as it appends
    // them. The sign is tested first, as a negative id cast to size_t would become a huge number.
    if (id < 0 || static_cast<std::size_t>(id) >= targetList.size()) {
        printMessage("[Error] %s has no target with ID %d.\n", kTargetListFile, static_cast<int>(id));
        return nullptr;
    }
    const TargetEntry& entry = targetList[static_cast<std::size_t>(id)];
    const char* problem = nullptr;
    switch (entry.fault) {
        // The pointer leads into targetList's own storage, so it is valid only while the list is
        // not changed.
        case TargetFault::none: return &entry;
        case TargetFault::missingField: problem = "needs a name, a file name (up to 255 characters) and a 0x offset"; break;
        case TargetFault::nameTooLong: problem = "has a name longer than its limit of 511 characters"; break;
        case TargetFault::fileNameTooLong: problem = "has a file name longer than its limit of 255 characters"; break;
        case TargetFault::lineTooLong: problem = "is longer than 2047 bytes, so it is read in pieces"; break;
        case TargetFault::offsetTooLarge: problem = "has an offset larger than its limit of 0xFFFFFFFF"; break;
    }
    printMessage("[Error] %s: the line of ID %d %s.\n", kTargetListFile, static_cast<int>(id), problem);
    return nullptr;
}

bool loadTargetList() {
    switch (loadTargets()) {
        case TargetListLoad::loaded:
        case TargetListLoad::missing: return true;
        case TargetListLoad::unreadable: printMessage("[Error] %s cannot be read.\n", kTargetListFile); break;
        case TargetListLoad::tooLarge:
            printMessage("[Error] %s is too large: its targets do not fit into memory.\n", kTargetListFile);
            break;
    }
    return false;
}
