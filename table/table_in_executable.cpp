#include "table_in_executable.h"

#include <cstdio>

#include "executable_memory.h"
#include "file_access.h"
#include "host_memory.h"
#include "pe_image.h"
#include "prop_table.h"

namespace {

// The builds' image is one PE; the process-wide image keeps the stack small.
PeImage scannedImage;

// Why a known signature did not make a build: its confirming byte.
std::string confirmingByteReason() {
    // Reads the signature again through the served file, so this has to run before
    // stopServingExecutable.
    const SignatureRow* row = signatureRowOf(hostReadWord(kSignatureAddress));
    const std::string where = row != nullptr ? hexText(static_cast<std::uint32_t>(row->confirmingAddress)) : "?";
    if (row != nullptr && !hostMemoryReadable(row->confirmingAddress, 1)) {
        return "its signature is a known build's, but the file holds no byte at the confirming address " + where +
               ": no known build";
    }
    return "its signature is a known build's, but the confirming byte at " + where + " is not 0x55: no known build";
}

TableSearch scanImage(FileBytes file, TableFinding& finding, std::string& why) {
    if (!parsePeImage(file, scannedImage, why)) return TableSearch::notPe;
    serveExecutableAsMemory(file, scannedImage);
    // Resets the cached build, so that one found for an earlier file does not answer for this one.
    gameBuildCache = kBuildUndetermined;
    finding.build = detectGameBuild();
    // Tested ahead of the other failures, which would otherwise report an encrypted file as no
    // known build. A recognised build goes on even when it has a .bind section.
    if (finding.build <= kBuildUnrecognised && hasSectionNamed(scannedImage, ".bind")) {
        why = "the file is encrypted (it has a .bind section, as the Steam build has), so its table cannot be found "
              "or patched on disk; the in-game plugins Glyphprobe and Glyphlive work on it while the game runs";
        return TableSearch::encrypted;
    }
    if (finding.build == kBuildUndetermined) {
        why = confirmingByteReason();
        return TableSearch::noKnownBuild;
    }
    if (finding.build == kBuildUnrecognised) {
        why = hostMemoryReadable(kSignatureAddress, 4)
                  ? "no known build of the game"
                  : "the file holds no signature at " + hexText(static_cast<std::uint32_t>(kSignatureAddress)) +
                        ": no known build of the game";
        return TableSearch::noKnownBuild;
    }
    const auto address = static_cast<std::uint32_t>(tableAddressForBuild(finding.build));
    if (!fileOffsetOfAddress(scannedImage, address, kPropTableBytes, finding.tableOffset)) {
        why = "the table address " + hexText(address) + " lies outside the file's initialised data";
        std::uint32_t firstByte = 0;
        std::uint32_t lastByte = 0;
        // Looking up the first and the last byte on their own separates a table that starts or
        // ends outside the file's data from one whose ends are both in it but whose bytes form no
        // single run.
        if (fileOffsetOfAddress(scannedImage, address, 1, firstByte) &&
            fileOffsetOfAddress(scannedImage, address + kPropTableBytes - 1, 1, lastByte)) {
            why = "the table at " + hexText(address) + " spans sections whose bytes do not follow each other in the "
                  "file, so no one offset patches it";
        }
        return TableSearch::tableMissing;
    }
    return TableSearch::found;
}

}  // namespace

TableSearch findTableInExecutable(const char* path, TableFinding& finding, std::string& why) {
    std::FILE* file = openRegularFile(path, "rb");
    if (file == nullptr) {
        why = unopenedFileWhy(path);
        return TableSearch::notReadable;
    }
    const TableSearch result = scanImage(fileBytesOf(file), finding, why);
    stopServingExecutable();
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        why = "cannot be read";
        return TableSearch::notReadable;
    }
    return result;
}

std::string hexText(std::uint32_t value) {
    // The prefix, at most 8 digits and the NUL need 11 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}
