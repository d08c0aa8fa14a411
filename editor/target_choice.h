// The target an id names in the loaded list, with the editor's messages for
// ids and lines that cannot be transferred.
#pragma once
#include <cstdint>

#include "target_list.h"

// The entry of targetList the id names, or nullptr after an "[Error] " line.
const TargetEntry* chooseTarget(std::int32_t id);
