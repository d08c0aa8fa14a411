// What the fuzz targets share: a private folder to run file readers in.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "file_bytes.h"

// Makes and enters a fresh folder for this process, once; returns its path.
const std::string& fuzzFolder();

// Replaces the file name in the fuzz folder with the bytes.
void writeFuzzFile(const char* name, const std::uint8_t* data, std::size_t size);

// The bytes in a buffer that continues past their end with 4096 bytes of
// padding: a reader that gives the same results over two paddings read
// nothing past the end.
std::vector<unsigned char> paddedCopy(const std::uint8_t* data, std::size_t size, unsigned char padding);

// Stops the run with a message: a property did not hold.
[[noreturn]] void propertyFailed(const char* what);

// Reads the input twice with read(bytes, result, why), from copies padded
// past its end with 0x00 and with 0xFF; true when it was read. Stops the run
// when the padding decided, or a refusal came without a reason or with two.
template <typename Result, typename Read>
bool readTwicePadded(const std::uint8_t* data, std::size_t size, Read read, Result& first, Result& second) {
    const std::vector<unsigned char> zeros = paddedCopy(data, size, 0x00);
    const std::vector<unsigned char> ones = paddedCopy(data, size, 0xFF);
    std::string whyFirst;
    std::string whySecond;
    const bool done = read(ByteSpan{zeros.data(), size}, first, whyFirst);
    if (read(ByteSpan{ones.data(), size}, second, whySecond) != done) propertyFailed("the bytes past the end decided");
    if (!done && (whyFirst.empty() || whyFirst != whySecond)) propertyFailed("a refusal without its one reason");
    return done;
}
