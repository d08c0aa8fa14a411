// Glyphforge's whole path (FreeType's reading, the measuring, the drawing and
// the dictionary) on any bytes as the font: the input is taken twice, each
// time from a buffer that continues past the file's end with other bytes,
// and the results agree, refusals with a reason.
#include <vector>

#include "forge_in_memory.h"
#include "fuzz_support.h"

namespace {

ForgeOutput take(const std::uint8_t* data, std::size_t size, unsigned char padding, bool& taken) {
    const std::vector<unsigned char> buffer = paddedCopy(data, size, padding);
    ForgeInput input;
    input.font = ByteSpan{buffer.data(), size};
    input.fontName = "font";
    std::string why;
    charMapByName("russian", input.map, why);
    ForgeOutput output;
    taken = forgeInMemory(input, output);
    return output;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bool firstTaken = false, secondTaken = false;
    const ForgeOutput first = take(data, size, 0x00, firstTaken);
    const ForgeOutput second = take(data, size, 0xFF, secondTaken);
    if (firstTaken != secondTaken) propertyFailed("the bytes past the end decided");
    if (!firstTaken && first.error.empty()) propertyFailed("a refusal without a reason");
    if (first.error != second.error) propertyFailed("the bytes past the end changed the reason");
    if (first.dictionary != second.dictionary || first.report != second.report) {
        propertyFailed("glyphs drawn from past the end of the file");
    }
    return 0;
}
