// Adds scouted targets to "IntrvlAddr.dat" in the current folder.
#pragma once
#include <string>

#include "scout.h"

enum class AppendResult { added, alreadyListed, failed };

// Appends the finding's line unless the file lists path with that offset
// already; creates the file, with a header that explains the format.
AppendResult appendTarget(const ScoutFinding& finding, const char* path);
