// Writes a table as the commented table text that people edit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "prop_table.h"

// Read access to 1158 bytes in the block layout: the 16-bit value whose low
// byte is at byteOffset. Values are fetched one by one as they are written.
struct TableSource {
    std::uint16_t (*readValue)(const void* context, std::size_t byteOffset);
    const void* context;
};

// A source over a table in this process, such as the editor's propTable.
TableSource tableSourceOf(const PropTable& table);

// Replaces outputPath with the table text; headerName goes into the header
// box. The fragments are appended to a temporary file beside outputPath (see
// whole_file.h), which replaces it only once every fragment landed: true
// then. On any failure the temporary file is removed, an older outputPath
// stays as it was, and why holds the cause.
bool writePropText(const char* outputPath, const char* headerName, TableSource source, std::string& why);
bool writePropText(const char* outputPath, const char* headerName, TableSource source);

// Writes the table text as a file created new at outputPath, never over
// anything of that name (nameTaken then) nor through a link; on any other
// failure nothing of it is left and why holds the cause.
bool writeNewPropText(const char* outputPath, const char* headerName, TableSource source, bool& nameTaken, std::string& why);
