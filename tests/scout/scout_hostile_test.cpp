// Glyphscout on executables made to mislead it, and on lists it cannot use:
// memory that does not grow with the file, the loader's rules for section
// data, encrypted files, ranges across sections, and failed list reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "editor_run.h"
#include "sanitizers.h"
#include "pe_builder.h"
#include "table_samples.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

using ScoutRun = ProgramRun;

// The Wine runs set GLYPHWRIGHT_WINDOWS=1 for the scout too.
bool scoutIsWindowsProgram() { return editorIsWindowsProgram(); }

// Runs the scout in folder with arguments, after shellPrefix (limits, another user).
ScoutRun runScout(const ScratchDir& folder, const std::string& arguments, const std::string& shellPrefix = "") {
    return runProgram(folder, shellPrefix + " " + programCommand("GLYPHSCOUT_PROGRAM", GLYPH_NATIVE_SCOUT) + " " +
                                  arguments);
}

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

void put32(std::string& file, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t get32(const std::string& file, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(file[at + i]);
    return value;
}

// Where makePeFile puts section i's header; +16 raw size, +20 raw pointer.
std::size_t sectionHeaderAt(int i) { return kPeHeaderAt + 4 + 20 + 224 + 40 * static_cast<std::size_t>(i); }

void expectRefused(const ScoutRun& run, const std::string& reason) {
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.errors.find(reason), std::string::npos) << run.errors;
}

// The finding is printed; the list is what failed.
void expectListFailed(const ScoutRun& run, const std::string& reason) {
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.errors.find("[Error] IntrvlAddr.dat: " + reason), std::string::npos) << run.errors;
}

}  // namespace

TEST(ScoutHostile, MemoryDoesNotGrowWithSectionsThatShareTheirData) {
    if (scoutIsWindowsProgram()) GTEST_SKIP() << "the memory limit needs the Linux scout";
#ifdef GLYPH_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
    ScratchDir folder;
    // 96 sections, each mapping the same 8 MB of the file at its own address.
    constexpr std::uint32_t kShared = 8u << 20;
    std::vector<PeSectionSpec> sections;
    for (int i = 0; i < 96; ++i) sections.push_back({".s" + std::to_string(i), 0x1000u + kShared * i, kShared, ""});
    std::string file = makePeFile(sections);
    const auto sharedAt = static_cast<std::uint32_t>(file.size());
    file += std::string(kShared, '\x90');
    for (int i = 0; i < 96; ++i) {
        put32(file, sectionHeaderAt(i) + 16, kShared);
        put32(file, sectionHeaderAt(i) + 20, sharedAt);
    }
    writeFile(folder.file("crafted.exe"), file);
    // 64 MB of address space: far below the 768 MB a copy of every section takes.
    expectRefused(runScout(folder, "crafted.exe", "ulimit -v 65536;"), "no known build");
}

TEST(ScoutHostile, RawDataPointersAreRoundedDownAsTheLoaderDoes) {
    ScratchDir folder;
    const PropTable table = testsamples::randomTable(11);
    std::string file = makeGamePe(kBuildGta3_1_0, table);
    for (int i = 0; i < 5; ++i) put32(file, sectionHeaderAt(i) + 20, get32(file, sectionHeaderAt(i) + 20) + 1);  // 0x...401
    writeFile(folder.file("gta3.exe"), file);
    const ScoutRun run = runScout(folder, "gta3.exe");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.output, "GTA_3_1_0 gta3.exe " + hex(gamePeTableOffset(kBuildGta3_1_0)) + "\n");
}

TEST(ScoutHostile, AnEncryptedExecutableIsToldApart) {
    ScratchDir folder;
    writeFile(folder.file("gta3.exe"), makePeFile({{".text", 0x1000, 0x200, std::string(0x200, '\x5A')},
                                                   {".bind", 0x2000, 0x200, std::string(0x200, '\x3C')}}));
    const ScoutRun run = runScout(folder, "gta3.exe");
    expectRefused(run, "encrypted");
    EXPECT_NE(run.errors.find("in-game plugins"), std::string::npos) << run.errors;
}

TEST(ScoutHostile, RangesAcrossSectionsAreReadAsTheLoaderMapsThem) {
    ScratchDir folder;
    const PropTable table = testsamples::randomTable(5);
    unsigned char block[kPropTableBytes];
    tableToBytes(table, block);
    const std::string tableBytes(reinterpret_cast<const char*>(block), kPropTableBytes);
    // Build 1.1's table at 0x5FCF08 runs across 0x5FD000, where one section
    // ends and the next begins, in memory and in the file alike.
    std::string before(0x1000, '\0');
    std::string after(0x1000, '\0');
    before.replace(0xF08, 0xF8, tableBytes.substr(0, 0xF8));
    after.replace(0, kPropTableBytes - 0xF8, tableBytes.substr(0xF8));
    // The signature's last byte (00) lies beyond its section's file data, in
    // the zeros the loader fills in.
    std::string signature(0xEBC, '\0');
    signature.replace(0xEB9, 3, "\x28\x34\x5F");
    std::string file = makePeFile({
        {".sig", 0x7A000, 0x1000, signature},
        {".conf", 0x1C2000, 0x1000, std::string(0x130, '\0') + "\x55"},
        {".fonts1", 0x1FC000, 0x1000, before},
        {".fonts2", 0x1FD000, 0x1000, after},
    });
    put32(file, sectionHeaderAt(0) + 16, 0xEBC);
    writeFile(folder.file("gta3.exe"), file);
    const std::uint32_t fontsAt = get32(file, sectionHeaderAt(2) + 20);
    const ScoutRun run = runScout(folder, "--append gta3.exe");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.output, "GTA_3_1_1 gta3.exe " + hex(fontsAt + 0xF08) + "\n");
    EXPECT_EQ(runEditor(folder, "2\n0\n").output,
              banner() + listing(0, "GTA_3_1_1", "gta3.exe") + kEnterId + kDone);
    EXPECT_EQ(readFile(folder.file("gta3.txt")), testsamples::tableText(table, "gta3.txt"));

    // The same sections, the second one's bytes elsewhere in the file: no one offset.
    std::string apart = makePeFile({
        {".sig", 0x7A000, 0x1000, signature},
        {".conf", 0x1C2000, 0x1000, std::string(0x130, '\0') + "\x55"},
        {".fonts2", 0x1FD000, 0x1000, after},
        {".fonts1", 0x1FC000, 0x1000, before},
    });
    writeFile(folder.file("apart.exe"), apart);
    expectRefused(runScout(folder, "apart.exe"), "spans sections whose bytes do not follow each other");

    // A confirming byte in no section is named as such.
    writeFile(folder.file("noconf.exe"), makePeFile({{".sig", 0x7A000, 0x1000, signature}}));
    expectRefused(runScout(folder, "noconf.exe"), "the file holds no byte at the confirming address 0x5C2130");
}

TEST(ScoutHostile, AListItCannotReadOrWriteEndsTheRunAndIsNeverWritten) {
    if (scoutIsWindowsProgram()) GTEST_SKIP() << "devices, /proc and other users need the Linux scout";
    ScratchDir folder;
    writeFile(folder.file("gta3.exe"), makeGamePe(kBuildGta3_1_0, PropTable{}));

    fs::create_symlink("/dev/full", folder.file("IntrvlAddr.dat"));
    expectListFailed(runScout(folder, "--append gta3.exe", "timeout 5"), "cannot be read, so nothing is added");
    fs::remove(folder.file("IntrvlAddr.dat"));

    // Reads of it fail part-way.
    fs::create_symlink("/proc/self/mem", folder.file("IntrvlAddr.dat"));
    expectListFailed(runScout(folder, "--append gta3.exe", "timeout 5"), "cannot be read, so nothing is added");
    fs::remove(folder.file("IntrvlAddr.dat"));

    // A list the user may write but not read: adding to it blind would put the header in its middle.
    if (!canRunAsOtherUser()) return;
    const std::string list = "# my list\r\nmine gta3.exe 0x10\r\n";
    writeFile(folder.file("IntrvlAddr.dat"), list);
    fs::permissions(folder.file("IntrvlAddr.dat"), fs::perms::owner_write | fs::perms::others_write);
    expectListFailed(runScout(folder, "--append gta3.exe", "setpriv --reuid=65534 --regid=65534 --clear-groups"),
                  "cannot be read, so nothing is added");
    EXPECT_EQ(readFile(folder.file("IntrvlAddr.dat")), list);

    // A list on a full disk: the failed write is reported.
    fs::permissions(folder.file("IntrvlAddr.dat"), fs::perms::owner_read | fs::perms::owner_write);
    writeFile(folder.file("IntrvlAddr.dat"), list + std::string(4096, '#') + "\r\n");
    expectListFailed(runScout(folder, "--append gta3.exe", "trap '' XFSZ; ulimit -f 4;"), "cannot be written");
}
