// Adds scouted targets to "IntrvlAddr.dat" in the current folder.
#pragma once
#include <string>

#include "scout.h"

enum class AppendResult {
    added,
    alreadyListed,
    unreadable,  // a list exists but cannot be read in full: it is left alone
    failed,      // the line could not be written
};

// Appends the finding's line unless the file lists path with that offset
// already; creates the file, with a header that explains the format.
AppendResult appendTarget(const TableFinding& finding, const char* path);
