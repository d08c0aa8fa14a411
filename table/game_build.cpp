/*
 * Identifies the game build by probing a few bytes of host memory and keeps the answer in
 * gameBuildCache. detectGameBuild tries the signature first, then the fourth build's probe; the
 * other lookups turn a build into its name or table address. The memory must be in place before
 * the first call, because an unreadable signature is cached as unrecognised unless the fourth
 * probe matches.
 */
#include "game_build.h"

#include "host_memory.h"

GameBuild gameBuildCache = kBuildUndetermined;

namespace {

constexpr std::uintptr_t kFourthBuildProbe = 0x4A1250;
constexpr std::uint8_t kFourthBuildMark = 0x10;
constexpr std::uint8_t kConfirmingMark = 0x55;

// Each row pairs a signature word with the address where kConfirmingMark must lie for that build.
constexpr SignatureRow kSignatures[] = {
    {0xDD61E800, 0x5C1E70, kBuildGta3_1_0},
    {0x005F3428, 0x5C2130, kBuildGta3_1_1},
    {0x00600428, 0x5C6FD0, kBuildGta3Steam},
};

// Unreadable memory matches nothing.
bool byteAtIs(std::uintptr_t address, std::uint8_t expected) {
    // The order matters: hostReadByte may be called only on a range found readable.
    return hostMemoryReadable(address, 1) && hostReadByte(address) == expected;
}

// Step one: the signature word and the confirming byte of its row only.
void probeSignature() {
    if (!hostMemoryReadable(kSignatureAddress, 4)) {
        gameBuildCache = kBuildUnrecognised;
        return;
    }
    const SignatureRow* row = signatureRowOf(hostReadWord(kSignatureAddress));
    if (row == nullptr) {
        gameBuildCache = kBuildUnrecognised;
        return;
    }
    // A signature whose confirming byte differs caches nothing.
    if (byteAtIs(row->confirmingAddress, kConfirmingMark)) gameBuildCache = row->build;
}

}  // namespace

const SignatureRow* signatureRowOf(std::uint32_t word) {
    for (const SignatureRow& row : kSignatures) {
        if (row.word == word) return &row;
    }
    return nullptr;
}

GameBuild detectGameBuild() {
    // Unrecognised counts as an answer too, so it is not probed again.
    if (gameBuildCache != kBuildUndetermined) return gameBuildCache;
    probeSignature();
    // The fourth build's probe comes last and overrides what the signature found.
    if (byteAtIs(kFourthBuildProbe, kFourthBuildMark)) gameBuildCache = kBuildFourth;
    // Still undetermined when a known signature lacked its confirming byte and the fourth probe
    // failed; the next call then probes anew.
    return gameBuildCache;
}

const char* gameBuildName(GameBuild build) {
    switch (build) {
        case kBuildGta3_1_0: return "GTA_3_1_0";
        case kBuildGta3_1_1: return "GTA_3_1_1";
        case kBuildGta3Steam: return "GTA_3_Steam";
        // The fourth build ends here too, which is why targetNameOfBuild names it before asking.
        default: return "";
    }
}

const char* targetNameOfBuild(GameBuild build) {
    return build == kBuildFourth ? "GTA_3_fourth_build" : gameBuildName(build);
}

std::uintptr_t tableAddressForBuild(GameBuild build) {
    switch (build) {
        case kBuildGta3_1_0: return 0x5FD120;
        case kBuildGta3_1_1: return 0x5FCF08;
        case kBuildGta3Steam: return 0x609F00;
        case kBuildFourth: return 0x5FCF08;
        default: return 0;
    }
}
