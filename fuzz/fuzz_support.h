// What the fuzz targets share: a private folder to run file readers in.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
