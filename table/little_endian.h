// Little-endian values in bytes read from a file; the caller has checked the bounds.
#pragma once
#include <cstdint>

inline std::uint16_t get16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t get32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(get16(bytes)) | (static_cast<std::uint32_t>(get16(bytes + 2)) << 16);
}
