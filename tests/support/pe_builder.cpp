/*
 * Builds small 32-bit PE files as byte strings, writing the headers by offset into a zeroed block
 * and then appending each section's data, padded to the file alignment. makeGamePe places
 * signature bytes and a table in such sections at the chosen build's addresses. The two offset
 * functions repeat the sums of that layout, so a change to the section sizes or their order must
 * be made there too.
 */
#include "pe_builder.h"

namespace testsupport {

namespace {

constexpr std::uint32_t kFileAlignment = 0x200;

void put16(std::string& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

// Rounds up to a multiple of 0x200: 0 stays 0, 1 becomes 0x200 and 0x201 becomes 0x400.
std::uint32_t alignUp(std::uint32_t value) { return (value + kFileAlignment - 1) / kFileAlignment * kFileAlignment; }

std::uint32_t tableAddressOf(GameBuild build) { return static_cast<std::uint32_t>(tableAddressForBuild(build)); }

}  // namespace

std::string makePeFile(const std::vector<PeSectionSpec>& sections, std::uint32_t imageBase) {
    const std::uint32_t optionalBytes = 224;
    const std::uint32_t sectionTableAt = kPeHeaderAt + 4 + 20 + optionalBytes;
    // With five sections the section table starts at 0x178 and ends at 0x240, so the first data
    // lies at 0x400.
    std::uint32_t rawAt = alignUp(sectionTableAt + 40 * static_cast<std::uint32_t>(sections.size()));
    std::string file(rawAt, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    put32(file, 0x3C, kPeHeaderAt);
    file.replace(kPeHeaderAt, 4, std::string("PE\0\0", 4));
    put16(file, kPeHeaderAt + 4, 0x14C);
    put16(file, kPeHeaderAt + 6, static_cast<std::uint32_t>(sections.size()));
    put16(file, kPeHeaderAt + 20, optionalBytes);
    const std::size_t optionalAt = kPeHeaderAt + 24;
    put16(file, optionalAt, 0x10B);
    put32(file, optionalAt + 28, imageBase);
    put32(file, optionalAt + 32, 0x1000);          // section alignment
    put32(file, optionalAt + 36, kFileAlignment);  // file alignment
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const PeSectionSpec& section = sections[i];
        const std::size_t at = sectionTableAt + 40 * i;
        file.replace(at, section.name.size() < 8 ? section.name.size() : 8, section.name.substr(0, 8));
        put32(file, at + 8, section.virtualSize);
        put32(file, at + 12, section.virtualAddress);
        const std::uint32_t rawSize = alignUp(static_cast<std::uint32_t>(section.data.size()));
        put32(file, at + 16, rawSize);
        put32(file, at + 20, rawSize > 0 ? rawAt : 0);
        std::string raw = section.data;
        raw.resize(rawSize, '\0');
        file += raw;
        rawAt += rawSize;
    }
    return file;
}

std::string makeGamePe(GameBuild build, const PropTable& table) {
    std::string signaturePage(0x1000, '\0');
    std::string probePage(0x1000, '\0');
    std::string confirmingPages(0x6000, '\0');
    std::string tablePages(0x2000, '\0');
    const char* signatures[] = {"", "\x00\xE8\x61\xDD", "\x28\x34\x5F\x00", "\x28\x04\x60\x00", "\x0D\xF0\xAD\x0B"};
    // The length is given because some signatures hold zero bytes, at which a plain C string would
    // end.
    signaturePage.replace(0xEB9, 4, std::string(signatures[build], 4));
    probePage[0x250] = build == kBuildFourth ? 0x10 : 0x11;
    const std::uint32_t confirming[] = {0, 0x5C1E70, 0x5C2130, 0x5C6FD0, 0};
    if (confirming[build] != 0) confirmingPages[confirming[build] - 0x5C1000] = 0x55;
    unsigned char block[kPropTableBytes];
    tableToBytes(table, block);
    const std::uint32_t tableAt = tableAddressOf(build);
    // The table keeps its offset within the page, while the page's own address becomes the
    // section's address below. Two pages are enough even when the 1158 bytes cross a page end.
    tablePages.replace(tableAt & 0xFFF, kPropTableBytes, reinterpret_cast<const char*>(block), kPropTableBytes);
    return makePeFile({
        {".text", 0x1000, 0x100, std::string(0x100, '\xC3')},
        {".sig", 0x7A000, 0x1000, signaturePage},
        {".probe", 0xA1000, 0x1000, probePage},
        {".conf", 0x1C1000, 0x6000, confirmingPages},
        {".fonts", (tableAt & ~0xFFFu) - kPeImageBase, 0x3000, tablePages},  // more in memory than in the file
    });
}

// The headers of five sections take 0x400; then .text 0x200, .sig 0x1000, .probe 0x1000, .conf 0x6000.
constexpr std::uint32_t kGamePeConfAt = 0x400 + 0x200 + 0x1000 + 0x1000;

std::uint32_t gamePeTableOffset(GameBuild build) { return kGamePeConfAt + 0x6000 + (tableAddressOf(build) & 0xFFF); }

// The .conf section is loaded at 0x5C1000, so address 0x5C1E70 gives 0x2600 + 0xE70 = 0x3470.
std::uint32_t gamePeConfirmingOffset(std::uint32_t address) { return kGamePeConfAt + (address - 0x5C1000); }

}  // namespace testsupport
