// The target list loaded and the target an id names in it, with the
// editor's messages for lists, ids and lines that cannot be used.
#pragma once
#include <cstdint>

#include "target_list.h"

// Loads targetList from the folder's list: false, after an "[Error] " line,
// when the run cannot go on with it (a missing list is an empty one).
bool loadTargetList();

// The entry of targetList the id names, or nullptr after an "[Error] " line.
const TargetEntry* chooseTarget(std::int32_t id);
