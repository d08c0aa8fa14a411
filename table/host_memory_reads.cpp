/*
 * Assembles values byte by byte from hostCopyBytes, so the result does not depend on the
 * processor's own byte order.
 */
#include "host_memory.h"

namespace {

template <typename Value>
Value readLittleEndian(std::uintptr_t address) {
    unsigned char bytes[sizeof(Value)];
    hostCopyBytes(address, bytes, sizeof bytes);
    Value value = 0;
    // Runs from the highest byte down: the bytes 34 12 give 0x12, then 0x1234.
    for (std::size_t i = sizeof bytes; i-- > 0;) value = static_cast<Value>((value << 8) | bytes[i]);
    return value;
}

}  // namespace

std::uint32_t hostReadWord(std::uintptr_t address) { return readLittleEndian<std::uint32_t>(address); }
std::uint8_t hostReadByte(std::uintptr_t address) { return readLittleEndian<std::uint8_t>(address); }
std::uint16_t hostReadValue16(std::uintptr_t address) { return readLittleEndian<std::uint16_t>(address); }
