// The PNG reader (a preview's ground picture) on any bytes: it reads nothing
// past the end, and a picture it reads fills its size.
#include "fuzz_support.h"
#include "png_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Canvas first{};
    Canvas second{};
    if (!readTwicePadded(data, size, decodePng, first, second)) return 0;
    if (first.rgba != second.rgba) propertyFailed("pixels from past the end");
    if (first.width < 1 || first.height < 1 || first.width > kLargestPictureSide || first.height > kLargestPictureSide ||
        first.rgba.size() != static_cast<std::size_t>(first.width) * first.height * 4) {
        propertyFailed("pixels that do not fill the picture");
    }
    return 0;
}
