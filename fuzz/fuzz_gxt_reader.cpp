// The GTA III text reader on any bytes: it reads nothing outside the file.
// The input is read twice, each time from a buffer that continues past the
// file's end with other bytes: the results agree. Every key of TKEY is
// either seen or unseen, and no text holds its final 0. Texts are decoded
// once: no more distinct texts than distinct offsets. Then every text is
// made what the game prints, each way it prints, and checked where the game
// prints it: a big message keeps at most 128 characters.
#include <set>

#include "fuzz_support.h"
#include "gxt_check.h"
#include "gxt_reader.h"
#include "little_endian.h"
#include "printed_text.h"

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
    // Every entry of one offset shares its text: no more texts than offsets.
    std::set<std::uint32_t> offsets;
    for (std::size_t at = 8; size >= 8 && at + 12 <= 8 + static_cast<std::size_t>(get32(data + 4)); at += 12) {
        offsets.insert(get32(data + at));
    }
    const GxtSharedTexts shared = sharedTextsOf(first);
    if (shared.firstEntry.size() > offsets.size()) propertyFailed("a text decoded twice");
    const Printing printings[] = {Printing::asStored, Printing::message, Printing::bigMessage,
                                  Printing::help,     Printing::numbers, Printing::briefs};
    for (const GxtEntry& entry : first.entries) {
        for (const Printing printing : printings) {
            const PrintedText printed = textAsPrinted(entry.codes, printing, noValues(), first, kDefaultControls);
            if (printing == Printing::bigMessage && printed.codes.size() > 128) propertyFailed("a big message past 128");
        }
    }
    PropTable table{};
    for (FontProps& font : table.font) {
        for (std::uint16_t& width : font.prop) width = 14;
        font.unprop = 16;
    }
    gxtCheckText(checkGxtUses(first, builtInTextUses(), table, nullptr, PrintSettings{"german", false, 0}), true);
    return 0;
}
