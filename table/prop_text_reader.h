// Reads an edited table text back into propTable.
#pragma once
#include <string>

#include "prop_table.h"

enum class PropTextRead {
    missing,     // no regular file that can be opened for reading
    unreadable,  // a read failed part-way: what propTable got is not to be used
    noValues,    // read to its end, but no [PROP] row or [UNPROP] value line in it
    values,      // read to its end, with at least one value line
};

// Fills propTable with what the text's keywords address; everything else in
// the table keeps its value. Prints nothing.
PropTextRead readPropTextQuietly(const char* path);

// The same, and every result but values gets an "[Error] " line naming the
// text through the message sink (standard output in the console programs).
PropTextRead readPropText(const char* path);

// A table text read on its own into table (zero where the text gives
// nothing); false, with what is wrong in why, for every result but values.
bool readPropTextInto(const char* path, PropTable& table, std::string& why);
