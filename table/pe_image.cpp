/*
 * Turns the headers of a PE32 file into a PeImage and uses that to translate memory addresses into
 * file offsets. parsePeImage goes from the DOS header to the PE header, the optional header and
 * the section table, checking each range against the file size before reading it. The lookups then
 * work on the stored sections alone: mappedRunOfAddress answers for one address, and
 * fileOffsetOfAddress joins such answers over a range. They need an image whose parse succeeded,
 * since a failed one can leave it partly filled.
 */
#include "pe_image.h"

#include <cstring>

#include "little_endian.h"

namespace {

constexpr std::uint16_t kMachineI386 = 0x14C;
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::size_t kDosHeaderBytes = 64;
constexpr std::size_t kCoffHeaderBytes = 20;
constexpr std::size_t kSectionHeaderBytes = 40;
constexpr std::size_t kPe32ImageBaseField = 28;
// The loader reads a section's data from its pointer rounded down to this.
constexpr std::uint32_t kLoaderRawAlignment = 0x200;

// Comparing length with what is left after at, instead of adding the two, keeps a large sum from
// wrapping round to a small one.
bool fits(const FileBytes& file, std::uint64_t at, std::uint64_t length) {
    return at <= file.size && length <= file.size - at;
}

bool fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

bool readSection(const unsigned char* header, const FileBytes& file, PeSection& section, std::string& error) {
    // The name field has no NUL when the name uses all 8 bytes, so the ninth byte ends it.
    std::memcpy(section.name, header, 8);
    section.name[8] = '\0';
    section.virtualSize = get32(header + 8);
    section.virtualAddress = get32(header + 12);
    const std::uint32_t rawSize = get32(header + 16);
    // The mask clears the low 9 bits: a pointer of 0x450 becomes 0x400.
    section.rawOffset = get32(header + 20) & ~(kLoaderRawAlignment - 1);
    if (rawSize > 0 && !fits(file, section.rawOffset, rawSize)) {
        return fail(error, std::string("section ") + section.name + " runs past the end of the file");
    }
    // The file may pad a section's data beyond its size in memory.
    section.initialisedSize = section.virtualSize != 0 && section.virtualSize < rawSize ? section.virtualSize : rawSize;
    // Added in 64 bits, because a 32-bit sum could wrap past zero and pass the check.
    if (static_cast<std::uint64_t>(section.virtualAddress) + section.initialisedSize > 0xFFFFFFFFu) {
        return fail(error, std::string("section ") + section.name + " lies beyond 4 GiB");
    }
    return true;
}

}  // namespace

bool parsePeImage(FileBytes file, PeImage& image, std::string& error) {
    unsigned char dos[kDosHeaderBytes];
    if (!fits(file, 0, kDosHeaderBytes) || !file.read(file.context, 0, dos, sizeof dos) || dos[0] != 'M' ||
        dos[1] != 'Z') {
        return fail(error, "not an executable (no MZ header)");
    }
    const std::uint32_t peAt = get32(dos + 0x3C);
    unsigned char pe[4 + kCoffHeaderBytes];
    if (!fits(file, peAt, sizeof pe) || !file.read(file.context, peAt, pe, sizeof pe)) {
        return fail(error, "the PE header lies outside the file");
    }
    if (std::memcmp(pe, "PE\0\0", 4) != 0) return fail(error, "no PE signature");
    const unsigned char* coff = pe + 4;
    if (get16(coff) != kMachineI386) return fail(error, "not a 32-bit x86 executable");
    const std::uint16_t sectionCount = get16(coff + 2);
    const std::uint16_t optionalBytes = get16(coff + 16);
    if (sectionCount == 0 || sectionCount > kMaxPeSections) return fail(error, "implausible number of sections");

    const std::uint64_t optionalAt = static_cast<std::uint64_t>(peAt) + sizeof pe;
    unsigned char optional[kPe32ImageBaseField + 4];
    // Only the first 32 bytes are read, up to the end of the image base, but the declared size
    // decides where the section table starts, so all of it has to fit.
    if (optionalBytes < sizeof optional || !fits(file, optionalAt, optionalBytes) ||
        !file.read(file.context, optionalAt, optional, sizeof optional)) {
        return fail(error, "the optional header is missing or cut short");
    }
    if (get16(optional) != kPe32Magic) return fail(error, "not a PE32 (32-bit) optional header");
    image.imageBase = get32(optional + kPe32ImageBaseField);

    const std::uint64_t sectionsAt = optionalAt + optionalBytes;
    if (!fits(file, sectionsAt, static_cast<std::uint64_t>(sectionCount) * kSectionHeaderBytes)) {
        return fail(error, "the section table runs past the end of the file");
    }
    image.sectionCount = 0;
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
        unsigned char header[kSectionHeaderBytes];
        if (!file.read(file.context, sectionsAt + i * kSectionHeaderBytes, header, sizeof header)) {
            return fail(error, "the section table cannot be read");
        }
        if (!readSection(header, file, image.sections[i], error)) return false;
        // A section counts only once it is filled in, so sectionCount never covers an unread
        // entry, even when a later header fails.
        image.sectionCount = static_cast<std::uint16_t>(i + 1);
    }
    return true;
}

bool mappedRunOfAddress(const PeImage& image, std::uint32_t address, MappedRun& run) {
    // Without this check the unsigned subtraction would wrap and could land inside a section.
    if (address < image.imageBase) return false;
    const std::uint32_t relative = address - image.imageBase;
    for (std::uint16_t i = 0; i < image.sectionCount; ++i) {
        const PeSection& section = image.sections[i];
        if (relative < section.virtualAddress) continue;
        const std::uint32_t into = relative - section.virtualAddress;
        // The run reaches from the address to the end of the file data: 0x10 into a section with
        // 0x200 such bytes gives a length of 0x1F0. Where sections overlap, the first one in the
        // table answers.
        if (into < section.initialisedSize) {
            run = MappedRun{true, section.rawOffset + into, section.initialisedSize - into};
            return true;
        }
        // What the section holds in memory beyond its file data is zeros.
        if (into < section.virtualSize) {
            run = MappedRun{false, 0, section.virtualSize - into};
            return true;
        }
    }
    return false;
}

bool fileOffsetOfAddress(const PeImage& image, std::uint32_t address, std::uint32_t length, std::uint32_t& offset) {
    // In 64 bits a range may end at exactly 4 GiB, and at can step past the last address without
    // wrapping back to 0.
    std::uint64_t at = address;
    const std::uint64_t end = at + length;
    std::uint64_t nextOffset = 0;
    for (bool first = true; at < end; first = false) {
        MappedRun run{};
        if (at > 0xFFFFFFFFu || !mappedRunOfAddress(image, static_cast<std::uint32_t>(at), run) || !run.fromFile) {
            return false;
        }
        // The first run sets offset, so it may have changed even when a later run makes the result
        // false.
        if (first) offset = run.fileOffset;
        else if (run.fileOffset != nextOffset) return false;  // the next section's bytes lie elsewhere in the file
        // A run of 0x200 bytes at file offset 0x400 can only be continued by one that starts at
        // 0x600.
        nextOffset = static_cast<std::uint64_t>(run.fileOffset) + run.length;
        at += run.length;
    }
    // An empty range skips the loop and leaves offset unset, so it counts as not found.
    return length > 0;
}

bool hasSectionNamed(const PeImage& image, const char* name) {
    for (std::uint16_t i = 0; i < image.sectionCount; ++i) {
        if (std::strcmp(image.sections[i].name, name) == 0) return true;
    }
    return false;
}
