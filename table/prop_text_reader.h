// Reads an edited table text back into propTable.
#pragma once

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
