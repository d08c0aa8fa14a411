// Which build of the game the exporter is loaded into, and where that
// build keeps its font table.
#pragma once
#include <cstdint>

using GameBuild = std::int32_t;

constexpr GameBuild kBuildUndetermined = -1;
constexpr GameBuild kBuildUnrecognised = 0;
constexpr GameBuild kBuildGta3_1_0 = 1;
constexpr GameBuild kBuildGta3_1_1 = 2;
constexpr GameBuild kBuildGta3Steam = 3;
constexpr GameBuild kBuildFourth = 4;

// Where the builds' signature word lies, and the row of a known word.
constexpr std::uintptr_t kSignatureAddress = 0x47AEB9;

struct SignatureRow {
    std::uint32_t word;
    std::uintptr_t confirmingAddress;
    GameBuild build;
};

// The row whose signature is word, or nullptr.
const SignatureRow* signatureRowOf(std::uint32_t word);

// The process-wide cache: undetermined at load; a probing pass sets it once.
extern GameBuild gameBuildCache;

// The cached build, or a probe of the host memory while none is cached.
GameBuild detectGameBuild();

// The build's name; empty for the unrecognised and the fourth build.
const char* gameBuildName(GameBuild build);

// The name a build gets in the target list and the logs: one word, also for
// the fourth build.
const char* targetNameOfBuild(GameBuild build);

// Where the build keeps its table in memory; 0 when no address is known.
std::uintptr_t tableAddressForBuild(GameBuild build);
