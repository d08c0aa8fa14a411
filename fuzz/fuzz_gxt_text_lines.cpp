// The texts' lines on any bytes, through the Polish map (which moves
// letters, so some codes are written as escapes): lines that are read build
// a text file that reads back as the same entries, whose lines read back as
// the same codes again; lines refused leave no entry.
#include "char_map.h"
#include "fuzz_support.h"
#include "gxt_reader.h"
#include "gxt_text_lines.h"
#include "gxt_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const CharMap polish = [] {
        CharMap map{};
        std::string why;
        charMapByName("polish", map, why);
        return map;
    }();
    std::vector<GxtEntry> entries;
    std::string why;
    if (!parseGxtTextLines(std::string(reinterpret_cast<const char*>(data), size), polish, entries, why)) {
        if (!entries.empty()) propertyFailed("entries left from refused lines");
        if (why.compare(0, 5, "line ") != 0) propertyFailed("a refusal that names no line");
        return 0;
    }
    const std::vector<unsigned char> bytes = gxtBytesOf(entries);
    GxtText text;
    if (!readGxt(ByteSpan{bytes.data(), bytes.size()}, text, why)) propertyFailed("a built file the reader refuses");
    const std::vector<GxtEntry> laidOut = entriesInTextOrder(text);
    if (bytes.size() <= kGameReadsGxtBytes && laidOut.size() != entries.size()) propertyFailed("entries lost in the file");
    std::vector<GxtEntry> again;
    if (!parseGxtTextLines(gxtTextLines(laidOut, polish), polish, again, why)) propertyFailed("written lines refused");
    for (std::size_t i = 0; i < again.size(); ++i) {
        if (again[i].key != entries[i].key || again[i].codes != entries[i].codes) propertyFailed("lines that changed");
    }
    return 0;
}
