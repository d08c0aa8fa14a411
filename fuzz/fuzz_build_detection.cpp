// Build detection over a random memory image: each of the probed places is
// readable or not and holds bytes from the input. The result is one of the
// builds, agrees with the bytes it read, reads at most three places, and
// stays once cached.
#include <vector>

#include "fuzz_support.h"
#include "game_build.h"
#include "host_memory_image.h"

namespace {

// Place 0 holds the four-byte signature, places 1 to 3 the confirming byte of the build with that
// number, and place 4 the fourth build's probe. The checks below index by build number, so the
// order matters.
constexpr std::uintptr_t kPlaces[] = {0x47AEB9, 0x5C1E70, 0x5C2130, 0x5C6FD0, 0x4A1250};
constexpr std::size_t kPlaceBytes[] = {4, 1, 1, 1, 1};
// The signature of build n is entry n - 1.
constexpr std::uint32_t kKnownWords[] = {0xDD61E800, 0x005F3428, 0x00600428};

struct Cursor {
    const std::uint8_t* data;
    std::size_t size;
    // Gives zeros once the input has run out, so even an empty input makes a full image.
    std::uint8_t next() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
};

std::uint32_t word(const std::vector<std::uint8_t>& bytes) {
    // Low byte first: 00 E8 61 DD gives 0xDD61E800. The top byte is widened before its shift
    // because 0xDD << 24 does not fit an int.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Cursor input{data, size};
    clearMemoryImage();
    // The cache outlives a call, so without this reset an earlier input's build would be returned.
    gameBuildCache = kBuildUndetermined;
    std::vector<std::uint8_t> values[5];
    bool readable[5];
    const std::uint8_t which = input.next();
    for (int place = 0; place < 5; ++place) {
        // The low five bits choose the readable places and the top three steer the signature: 0x21
        // makes only place 0 readable and gives it the first known word.
        readable[place] = (which >> place) & 1;
        // Bytes are consumed for unreadable places as well, so changing a readable bit does not
        // shift the values after it.
        for (std::size_t i = 0; i < kPlaceBytes[place]; ++i) values[place].push_back(input.next());
        // Steer the signature towards the known words now and then.
        if (place == 0 && (which & 0xE0) != 0 && (which >> 5) <= 3) {
            const std::uint32_t known = kKnownWords[(which >> 5) - 1];
            for (int i = 0; i < 4; ++i) values[0][i] = static_cast<std::uint8_t>(known >> (8 * i));
        }
        if (readable[place]) {
            addMemoryRegion(kPlaces[place], kPlaceBytes[place]);
            pokeMemoryImage(kPlaces[place], values[place].data(), kPlaceBytes[place]);
        }
    }

    const GameBuild build = detectGameBuild();
    if (build < kBuildUndetermined || build > kBuildFourth) propertyFailed("no such build");
    if (memoryImageReads().size() > 3) propertyFailed("more than three places read");
    const bool fourth = readable[4] && values[4][0] == 0x10;
    // Checked both ways: the probe byte must give the fourth build, and nothing else may.
    if (fourth != (build == kBuildFourth)) propertyFailed("the fourth build's probe was not decisive");
    if (build >= 1 && build <= 3) {
        if (!readable[0] || word(values[0]) != kKnownWords[build - 1]) propertyFailed("a build without its signature");
        if (!readable[build] || values[build][0] != 0x55) propertyFailed("a build without its confirming byte");
    }
    // Undetermined is accepted only beside a readable, known signature; an unreadable or unknown
    // one must lead to a definite result.
    if (build == kBuildUndetermined && !(readable[0] && (word(values[0]) == kKnownWords[0] ||
                                                         word(values[0]) == kKnownWords[1] ||
                                                         word(values[0]) == kKnownWords[2]))) {
        propertyFailed("undetermined without a known signature");
    }
    if (build != kBuildUndetermined) {
        // With the image emptied, the same answer without a single read can only come from the
        // cache. Undetermined is left out, being the value the cache is reset to.
        clearMemoryImage();
        if (detectGameBuild() != build || !memoryImageReads().empty()) propertyFailed("the cached build changed");
    }
    return 0;
}
