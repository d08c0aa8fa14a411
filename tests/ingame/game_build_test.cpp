/*
 * Runs the build detection on a fake memory image: tests poke a signature word and probe bytes,
 * call detectGameBuild, and check the result, the cache or the addresses read. The signature picks
 * a row whose confirming byte must match, and a fourth probe at 0x4A1250 overrides the outcome
 * when it holds 0x10. The cache and the log of reads outlive a call, so a test that probes anew
 * resets them first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game_build.h"
#include "game_memory.h"
#include "host_memory_image.h"

using namespace testsupport;

namespace {

struct Poke {
    std::uintptr_t address;
    std::uint8_t byte;
};

struct DetectionCase {
    const char* what;
    std::uint32_t word;
    std::vector<Poke> bytes;
    GameBuild build;
    std::uintptr_t tableAddress;
};

class GameBuildTest : public ::testing::Test {
protected:
    // The build cache is global: without this reset a build found by one test would answer the
    // next one's call.
    void SetUp() override { resetGameMemory(); }
};

}  // namespace

TEST_F(GameBuildTest, RecognisesEachBuildBySignatureAndConfirmingByte) {
    // The fourth probe beats a confirmed row: with 0x55 at 0x5C1E70, the 1.0 signature gives build
    // 1 while 0x4A1250 holds 0x11, but build 4 once it holds 0x10. It also settles a Steam
    // signature whose own byte is wrong.
    const DetectionCase cases[] = {
        {"1.0", 0xDD61E800, {{0x5C1E70, 0x55}, {0x4A1250, 0x11}}, 1, 0x5FD120},
        {"1.0 with the fourth probe", 0xDD61E800, {{0x5C1E70, 0x55}, {0x4A1250, 0x10}}, 4, 0x5FCF08},
        {"1.1", 0x005F3428, {{0x5C2130, 0x55}}, 2, 0x5FCF08},
        {"Steam", 0x00600428, {{0x5C6FD0, 0x55}}, 3, 0x609F00},
        {"Steam with the fourth probe", 0x00600428, {{0x5C6FD0, 0x55}, {0x4A1250, 0x10}}, 4, 0x5FCF08},
        {"no signature, fourth probe", 0x12345678, {{0x4A1250, 0x10}}, 4, 0x5FCF08},
        {"nothing known", 0x12345678, {{0x5C1E70, 0x55}, {0x4A1250, 0x0F}}, 0, 0},
        {"signature bytes in the wrong order", 0x00E861DD, {{0x5C1E70, 0x55}}, 0, 0},
        {"Steam unconfirmed, fourth probe", 0x00600428, {{0x5C6FD0, 0x54}, {0x4A1250, 0x10}}, 4, 0x5FCF08},
    };
    for (const auto& c : cases) {
        resetGameMemory();
        pokeWord(0x47AEB9, c.word);
        for (const Poke& poke : c.bytes) pokeByte(poke.address, poke.byte);
        EXPECT_EQ(detectGameBuild(), c.build) << c.what;
        EXPECT_EQ(tableAddressForBuild(c.build), c.tableAddress) << c.what;
    }
}

// A confirming byte counts only for its own row: 0x55 at 0x5C2130 and 0x5C6FD0 does nothing for
// 1.0, which needs it at 0x5C1E70.
TEST_F(GameBuildTest, AnUnconfirmedSignatureCachesNothing) {
    const DetectionCase cases[] = {
        {"Steam, wrong confirming byte", 0x00600428, {{0x5C6FD0, 0x54}}, -1, 0},
        {"1.0, only another row's confirming byte", 0xDD61E800, {{0x5C2130, 0x55}, {0x5C6FD0, 0x55}}, -1, 0},
        {"1.1, only another row's confirming byte", 0x005F3428, {{0x5C1E70, 0x55}}, -1, 0},
    };
    for (const auto& c : cases) {
        resetGameMemory();
        pokeWord(0x47AEB9, c.word);
        for (const Poke& poke : c.bytes) pokeByte(poke.address, poke.byte);
        EXPECT_EQ(detectGameBuild(), kBuildUndetermined) << c.what;
        EXPECT_EQ(gameBuildCache, kBuildUndetermined) << c.what;
        EXPECT_EQ(tableAddressForBuild(kBuildUndetermined), 0u);
    }
}

TEST_F(GameBuildTest, AProbeReadsOnlyTheSignatureItsRowAndTheFourthProbe) {
    // The 1.1 row's byte is read and found unset, yet the fourth probe still follows. With no
    // signature, no row's byte is read.
    pokeWord(0x47AEB9, 0x005F3428);
    detectGameBuild();
    EXPECT_EQ(memoryImageReads(), (std::vector<std::uintptr_t>{0x47AEB9, 0x5C2130, 0x4A1250}));
    resetGameMemory();
    detectGameBuild();
    EXPECT_EQ(memoryImageReads(), (std::vector<std::uintptr_t>{0x47AEB9, 0x4A1250}));
}

TEST_F(GameBuildTest, ACachedBuildStaysWhateverTheMemoryDoes) {
    pokeBuildSignature(1);
    ASSERT_EQ(detectGameBuild(), 1);
    resetGameMemory();
    gameBuildCache = 1;
    pokeBuildSignature(3);
    EXPECT_EQ(detectGameBuild(), 1);
    // The cached build is returned before even the signature is read.
    EXPECT_TRUE(memoryImageReads().empty());

    // Build 0 is a final answer and is cached too, unlike kBuildUndetermined.
    resetGameMemory();
    ASSERT_EQ(detectGameBuild(), 0);
    pokeBuildSignature(2);
    EXPECT_EQ(detectGameBuild(), 0);
}

TEST_F(GameBuildTest, AnUndeterminedBuildProbesAgain) {
    pokeWord(0x47AEB9, 0x00600428);
    ASSERT_EQ(detectGameBuild(), kBuildUndetermined);
    pokeByte(0x5C6FD0, 0x55);
    EXPECT_EQ(detectGameBuild(), 3);
}

TEST_F(GameBuildTest, UnreadableMemoryMatchesNothing) {
    clearMemoryImage();  // a process without the game's image
    EXPECT_EQ(detectGameBuild(), kBuildUnrecognised);
    EXPECT_TRUE(memoryImageReads().empty());

    // Signature readable, its confirming byte not, fourth probe not: nothing cached.
    clearMemoryImage();
    // The probe above cached its answer, which would otherwise be returned here without a look at
    // the new region.
    gameBuildCache = kBuildUndetermined;
    addMemoryRegion(0x47AEB9, 4);
    pokeWord(0x47AEB9, 0xDD61E800);
    EXPECT_EQ(detectGameBuild(), kBuildUndetermined);

    // A signature that straddles the end of readable memory counts as none.
    clearMemoryImage();
    gameBuildCache = kBuildUndetermined;
    addMemoryRegion(0x47AEB9, 3);
    addMemoryRegion(0x4A1250, 1);
    pokeByte(0x4A1250, 0x10);
    EXPECT_EQ(detectGameBuild(), kBuildFourth);
}

TEST(GameBuildNames, NameTheThreeKnownBuilds) {
    EXPECT_STREQ(gameBuildName(1), "GTA_3_1_0");
    EXPECT_STREQ(gameBuildName(2), "GTA_3_1_1");
    EXPECT_STREQ(gameBuildName(3), "GTA_3_Steam");
    // Build 4 has a table address but no name.
    EXPECT_STREQ(gameBuildName(4), "");
    EXPECT_STREQ(gameBuildName(0), "");
}
