// The table text reader on any bytes: it stays inside the block and changes
// only what the text's keywords address.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "prop_table.h"
#include "prop_text_reader.h"

namespace {

PropTable patternTable() {
    PropTable table{};
    for (int f = 0; f < kFontCount; ++f) {
        for (int k = 0; k < kPropCount; ++k) table.font[f].prop[k] = static_cast<std::uint16_t>(0xA000 + f * 256 + k);
        table.font[f].unprop = static_cast<std::uint16_t>(0xB000 + f);
    }
    return table;
}

bool contains(const std::uint8_t* data, std::size_t size, const char* keyword) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    return text.find(keyword) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeFuzzFile("table.txt", data, size);
    const PropTable before = patternTable();
    propTable = before;
    const PropTextRead read = readPropTextQuietly("table.txt");
    if (read == PropTextRead::missing) propertyFailed("an existing file was reported missing");
    if (read == PropTextRead::values && !contains(data, size, "[PROP]") && !contains(data, size, "[UNPROP]")) {
        propertyFailed("values without a [PROP] or [UNPROP] keyword");
    }

    const bool hasProp = contains(data, size, "[PROP]");
    const bool hasUnprop = contains(data, size, "[UNPROP]");
    for (int f = 0; f < kFontCount; ++f) {
        if (!hasProp && std::memcmp(propTable.font[f].prop, before.font[f].prop, sizeof before.font[f].prop) != 0) {
            propertyFailed("prop values changed without a [PROP] keyword");
        }
        if (!hasUnprop && propTable.font[f].unprop != before.font[f].unprop) {
            propertyFailed("an unprop value changed without an [UNPROP] keyword");
        }
    }
    return 0;
}
