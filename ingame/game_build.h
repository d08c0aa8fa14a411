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

// The process-wide cache: undetermined at load; a probing pass sets it once.
extern GameBuild gameBuildCache;

// The cached build, or a probe of the host memory while none is cached.
GameBuild detectGameBuild();

// The build's name; empty for the unrecognised and the fourth build.
const char* gameBuildName(GameBuild build);

// Where the build keeps its table in memory; 0 when no address is known.
std::uintptr_t tableAddressForBuild(GameBuild build);
