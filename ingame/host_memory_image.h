// A memory image that stands in for the game's process: regions of bytes at
// absolute addresses; everything else is unreadable. Used where the exporter's
// logic runs outside the game (tests, fuzzing, reading an executable's file).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Forgets every region.
void clearMemoryImage();

// Adds a readable region of length bytes at base, all zero.
void addMemoryRegion(std::uintptr_t base, std::size_t length);

// Writes bytes into the image; the range must lie in a region.
void pokeMemoryImage(std::uintptr_t address, const unsigned char* bytes, std::size_t length);

// The addresses of the reads the image has served since it was cleared.
const std::vector<std::uintptr_t>& memoryImageReads();

// How many writes the image took since it was cleared; with refuse set, every
// later write fails as one to memory that cannot be made writable.
std::size_t memoryImageWrites();
void refuseMemoryImageWrites(bool refuse);
