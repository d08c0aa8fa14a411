// The most memory this process has held so far (its peak resident set, or
// on Windows its peak working set), in bytes; 0 where it cannot be told.
#pragma once
#include <cstdint>

std::uint64_t peakMemoryBytes();
