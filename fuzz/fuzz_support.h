// What the fuzz targets share: a private folder to run file readers in.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Makes and enters a fresh folder for this process, once; returns its path.
const std::string& fuzzFolder();

// Replaces the file name in the fuzz folder with the bytes.
void writeFuzzFile(const char* name, const std::uint8_t* data, std::size_t size);

// Stops the run with a message: a property did not hold.
[[noreturn]] void propertyFailed(const char* what);
