// The target list loader on any bytes: ids run 0 to n-1, every field is a
// terminated string of its buffer, and only lines make entries.
#include <cstring>

#include "fuzz_support.h"
#include "target_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeFuzzFile(kTargetListFile, data, size);
    targetList.clear();
    loadTargets();
    // A line of 2047 bytes at most makes one entry, so no more entries than pieces.
    std::size_t newlines = 0;
    for (std::size_t i = 0; i < size; ++i) newlines += data[i] == '\n';
    if (targetList.size() > newlines + 1 + size / 2047) propertyFailed("more entries than lines");
    for (std::size_t i = 0; i < targetList.size(); ++i) {
        const TargetEntry& entry = targetList[i];
        if (entry.id != static_cast<std::int32_t>(i)) propertyFailed("ids are not 0 to n-1");
        if (std::memchr(entry.name, '\0', sizeof entry.name) == nullptr) propertyFailed("unterminated name");
        if (std::memchr(entry.fileName, '\0', sizeof entry.fileName) == nullptr) propertyFailed("unterminated file name");
        if (entry.name[0] == '\0' || entry.name[0] == '#') propertyFailed("an entry from a comment or empty line");
        if (isComplete(entry) && (entry.fileName[0] == '\0')) propertyFailed("a complete entry without a file name");
    }
    return 0;
}
