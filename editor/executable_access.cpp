/*
 * Copies the table block between the shared propTable and a given offset in a file, by way of a
 * local byte buffer. A write sends the whole of propTable, so whatever the last load or text left
 * there reaches the file. Loading is silent by itself; the reading and writing entry points add
 * the message on failure.
 */
#include "executable_access.h"

#include <cstdio>

#include "file_access.h"
#include "message_sink.h"
#include "prop_table.h"

namespace {

// Offsets are signed 32-bit file positions: from 0x80000000 on they cannot be reached.
constexpr std::uint32_t kLargestOffset = 0x7FFFFFFF;

bool reportFailure(const char* fileName) {
    printMessage("[Error] %s is Missing / Read Only.\n", fileName);
    return false;
}

}  // namespace

bool loadTableFromExecutable(const char* fileName, std::uint32_t offset) {
    if (offset > kLargestOffset) return false;
    std::FILE* file = openRegularFile(fileName, "rb");
    if (file == nullptr) return false;

    bool complete = false;
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0) {
        unsigned char bytes[kPropTableBytes];
        // The buffer starts with the current values, so a short read changes only what it reached:
        // if the file ends 100 bytes past offset, the other 1058 bytes go back into propTable as
        // they were.
        tableToBytes(propTable, bytes);
        complete = std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes;
        tableFromBytes(propTable, bytes);
    }
    std::fclose(file);
    return complete;
}

bool readTableFromExecutable(const char* fileName, std::uint32_t offset) {
    return loadTableFromExecutable(fileName, offset) || reportFailure(fileName);
}

bool writeTableToExecutable(const char* fileName, std::uint32_t offset) {
    if (offset > kLargestOffset) return reportFailure(fileName);
    // This mode needs an existing file and does not truncate it, so the bytes around the block
    // survive.
    std::FILE* file = openRegularFile(fileName, "r+b");
    if (file == nullptr) return reportFailure(fileName);

    bool written = false;
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0) {
        unsigned char bytes[kPropTableBytes];
        tableToBytes(propTable, bytes);
        written = std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes && std::fflush(file) == 0;
    }
    // A full disk may show only when the buffered block goes out.
    written = std::fclose(file) == 0 && written;
    return written || reportFailure(fileName);
}
