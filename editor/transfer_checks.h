// What must hold before a transfer touches a file: the text is not the
// executable itself, and a recognised game build's table is where the list says.
#pragma once

#include "target_list.h"

// False, after an "[Error] " line, when the transfer between the entry's
// executable and textFileName must not happen.
bool transferIsSafe(const TargetEntry& entry, const char* textFileName);

// The first of those checks alone, for any text written beside the targets.
bool textIsNotTheExecutable(const TargetEntry& entry, const char* textFileName);
