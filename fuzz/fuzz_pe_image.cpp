// The PE reader on any file: it never reads past the file, and every offset
// it translates to lies inside the file.

#include "fuzz_support.h"
#include "pe_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteSpan span{data, size};
    static PeImage image;
    std::string error;
    if (!parsePeImage(fileBytesOf(span), image, error)) {
        if (error.empty()) propertyFailed("a refusal without a reason");
        return 0;
    }
    for (std::uint16_t i = 0; i < image.sectionCount; ++i) {
        const PeSection& section = image.sections[i];
        const std::uint32_t probes[] = {section.virtualAddress, section.virtualAddress + section.initialisedSize / 2,
                                        section.virtualAddress + section.initialisedSize};
        for (std::uint32_t relative : probes) {
            std::uint32_t offset = 0;
            const std::uint32_t address = image.imageBase + relative;
            if (fileOffsetOfAddress(image, address, 1158, offset) && static_cast<std::uint64_t>(offset) + 1158 > size) {
                propertyFailed("a translated range outside the file");
            }
        }
    }
    return 0;
}
