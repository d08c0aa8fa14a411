// The GTA III text reader on any bytes: it reads nothing outside the file.
// The input is read twice, each time from a buffer that continues past the
// file's end with other bytes: the results agree. Every key of TKEY is
// either seen or unseen, and no text holds its final 0.
#include "fuzz_support.h"
#include "gxt_reader.h"
#include "little_endian.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GxtText first;
    GxtText second;
    if (!readTwicePadded(data, size, readGxt, first, second)) {
        if (!first.entries.empty() || !first.unseenKeys.empty()) propertyFailed("entries left from a refused file");
        return 0;
    }
    if (first.entries.size() != second.entries.size() || first.unseenKeys != second.unseenKeys) {
        propertyFailed("the bytes past the end changed the entries");
    }
    for (std::size_t i = 0; i < first.entries.size(); ++i) {
        const GxtEntry& entry = first.entries[i];
        if (entry.codes != second.entries[i].codes || entry.key != second.entries[i].key) {
            propertyFailed("a text from past the end of the file");
        }
        if (entry.key.size() > 8 || entry.key.find('\0') != std::string::npos) propertyFailed("a key longer than 8");
        for (std::uint16_t code : entry.codes) {
            if (code == 0) propertyFailed("a text holding its final 0");
        }
    }
    if (size >= 8 && first.entries.size() + first.unseenKeys.size() != get32(data + 4) / 12) {
        propertyFailed("entries other than TKEY's");
    }
    return 0;
}
