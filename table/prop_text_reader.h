// Reads an edited table text back into the editor's propTable.
#pragma once

// Fills propTable with what the text's keywords address; everything else in
// the table keeps its value. False, after an "[Error] " line on standard
// output, when the file cannot be opened; the table is then unchanged.
bool readPropText(const char* path);
