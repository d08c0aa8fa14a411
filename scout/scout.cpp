#include "scout.h"

#include <cstdio>
#include <vector>

#include "host_memory_image.h"
#include "pe_image.h"
#include "prop_table.h"

namespace {

bool readWholeFile(const char* path, std::vector<unsigned char>& bytes, std::string& why) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        why = "cannot be opened";
        return false;
    }
    bytes.clear();
    unsigned char chunk[65536];
    bool tooLarge = false;
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        if (bytes.size() + got > kLargestScoutedFile) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge) why = "is too large for a game executable";
    if (failed) why = "cannot be read";
    return !tooLarge && !failed;
}

// The image as the game would have it in memory, as far as the file holds it.
void mapSections(const PeImage& image, const std::vector<unsigned char>& file) {
    clearMemoryImage();
    for (const PeSection& section : image.sections) {
        const std::uint64_t start = static_cast<std::uint64_t>(image.imageBase) + section.virtualAddress;
        if (section.initialisedSize == 0 || start + section.initialisedSize > 0x100000000ull) continue;
        addMemoryRegion(static_cast<std::uintptr_t>(start), section.initialisedSize);
        pokeMemoryImage(static_cast<std::uintptr_t>(start), &file[section.rawOffset], section.initialisedSize);
    }
}

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

}  // namespace

bool scoutExecutable(const char* path, ScoutFinding& finding, std::string& why) {
    std::vector<unsigned char> file;
    if (!readWholeFile(path, file, why)) return false;
    PeImage image{};
    if (!parsePeImage(file, image, why)) return false;

    mapSections(image, file);
    gameBuildCache = kBuildUndetermined;
    finding.build = detectGameBuild();
    clearMemoryImage();
    if (finding.build == kBuildUndetermined) {
        why = "its signature is a known build's, but the confirming byte is not: no known build";
        return false;
    }
    if (finding.build == kBuildUnrecognised) {
        why = "no known build of the game";
        return false;
    }
    const std::uintptr_t address = tableAddressForBuild(finding.build);
    if (!fileOffsetOfAddress(image, static_cast<std::uint32_t>(address), kPropTableBytes, finding.tableOffset)) {
        why = "the table address " + hex(static_cast<std::uint32_t>(address)) + " lies outside the file's initialised data";
        return false;
    }
    return true;
}

const char* targetNameOfBuild(GameBuild build) {
    return build == kBuildFourth ? "GTA_3_fourth_build" : gameBuildName(build);
}

std::string targetLineOf(const ScoutFinding& finding, const char* path) {
    return std::string(targetNameOfBuild(finding.build)) + " " + path + " " + hex(finding.tableOffset);
}

bool pathFitsTargetList(const char* path) {
    std::size_t length = 0;
    for (const char* p = path; *p != '\0'; ++p, ++length) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte <= 0x20 || byte >= 0x7F || byte == ',') return false;
    }
    return length > 0 && length <= 255;
}
