// The PNG reader (a preview's ground picture) on any bytes: it reads nothing
// past the end, and a picture it reads fills its size.
#include <vector>

#include "fuzz_support.h"
#include "png_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Canvas first{};
    Canvas second{};
    std::string whyFirst;
    std::string whySecond;
    const std::vector<unsigned char> zeros = paddedCopy(data, size, 0x00);
    const std::vector<unsigned char> ones = paddedCopy(data, size, 0xFF);
    const bool read = decodePng(ByteSpan{zeros.data(), size}, first, whyFirst);
    if (decodePng(ByteSpan{ones.data(), size}, second, whySecond) != read) propertyFailed("the bytes past the end decided");
    if (!read) {
        if (whyFirst.empty() || whyFirst != whySecond) propertyFailed("a refusal without its one reason");
        return 0;
    }
    if (first.rgba != second.rgba) propertyFailed("pixels from past the end");
    if (first.width < 1 || first.height < 1 || first.width > kLargestPictureSide || first.height > kLargestPictureSide ||
        first.rgba.size() != static_cast<std::size_t>(first.width) * first.height * 4) {
        propertyFailed("pixels that do not fill the picture");
    }
    return 0;
}
