// Writing 16-bit values into the memory of the process a plugin is loaded
// into, at absolute addresses. Only the live editor writes; each platform,
// and the memory image of the tests, provides it.
#pragma once
#include <cstddef>
#include <cstdint>

// Stores count values from address on (which must be even), each as one
// aligned 16-bit store, so that a reader never sees half a value. Pages that
// are committed but not writable are made writable for the stores, then get
// their old protection back. False, with nothing written, when the range is
// not committed memory or its protection cannot be changed.
bool hostWriteValues16(std::uintptr_t address, const std::uint16_t* values, std::size_t count);
