// Read-only access to the memory of the process the exporter is loaded into,
// at absolute addresses. Build detection and export reach the game only
// through these, so both also run over a memory image outside the game.
#pragma once
#include <cstddef>
#include <cstdint>

// True when every byte of [address, address + length) can be read.
bool hostMemoryReadable(std::uintptr_t address, std::size_t length);

// Copies length bytes from address; each platform provides it. Only for
// ranges that hostMemoryReadable accepted.
void hostCopyBytes(std::uintptr_t address, unsigned char* bytes, std::size_t length);

// Little-endian reads built on hostCopyBytes; the address need not be aligned.
std::uint32_t hostReadWord(std::uintptr_t address);
std::uint8_t hostReadByte(std::uintptr_t address);
std::uint16_t hostReadValue16(std::uintptr_t address);
