#include "whole_file.h"

#include <cerrno>
#include <cstring>

#include "file_access.h"
#include "temporary_file_system.h"

namespace {

// Enough other names for a few stale or planted files, not a search.
constexpr unsigned kTemporaryNameAttempts = 100;

}  // namespace

namespace {

// The temporary file beside temporary.target, which the caller has set.
bool createTemporaryBesideTarget(TemporaryFile& temporary, std::string& why) {
    std::string name(kLongestPathBytes, '\0');
    for (unsigned attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        if (!temporaryPathBeside(temporary.target.c_str(), &name[0], name.size(), attempt)) {
            why = "the path is too long (a path has at most " + std::to_string(kLongestPathBytes - 1) +
                  " characters here)";
            return false;
        }
        bool nameTaken = false;
        temporary.file = createNewFile(name.c_str(), nameTaken, why);
        if (temporary.file != nullptr) {
            temporary.path = name.c_str();
            return true;
        }
        if (!nameTaken) return false;
    }
    why = "no name for a temporary file beside it is free";
    return false;
}

// Flushes and closes the temporary file; false, with the cause, when what
// was written did not all reach it.
bool closeTemporary(TemporaryFile& temporary, std::string& why) {
    errno = 0;
    bool written = std::ferror(temporary.file) == 0 && std::fflush(temporary.file) == 0;
    if (!written) why = writeFailureText();
    errno = 0;
    const bool closed = std::fclose(temporary.file) == 0;
    temporary.file = nullptr;
    if (written && !closed) {
        why = writeFailureText();
        written = false;
    }
    return written;
}

}  // namespace

bool createTemporaryFor(const char* target, TemporaryFile& temporary, std::string& why) {
    temporary = TemporaryFile{};
    if (!destinationOfLinks(target, temporary.target, why)) return false;
    return createTemporaryBesideTarget(temporary, why);
}

bool createTemporaryBeside(const char* path, TemporaryFile& temporary, std::string& why) {
    temporary = TemporaryFile{};
    temporary.target = path;
    return createTemporaryBesideTarget(temporary, why);
}

bool placeTemporaryAs(TemporaryFile& temporary, const char* path, bool& nameTaken, std::string& why) {
    nameTaken = false;
    if (temporary.file != nullptr && !closeTemporary(temporary, why)) {
        discardTemporary(temporary);
        return false;
    }
    if (renameWithoutReplacing(path, temporary.path.c_str(), nameTaken, why)) return true;
    if (!nameTaken) discardTemporary(temporary);
    return false;
}

bool writeNewWholeFile(const char* path, const void* bytes, std::size_t size, bool& nameTaken, std::string& why) {
    nameTaken = false;
    TemporaryFile temporary;
    if (!createTemporaryBeside(path, temporary, why)) return false;
    errno = 0;
    if (size > 0 && std::fwrite(bytes, 1, size, temporary.file) != size) {
        why = writeFailureText();
        discardTemporary(temporary);
        return false;
    }
    const bool placed = placeTemporaryAs(temporary, path, nameTaken, why);
    if (!placed) discardTemporary(temporary);
    return placed;
}

bool replaceTargetWith(TemporaryFile& temporary, std::string& why) {
    errno = 0;
    const bool written = std::ferror(temporary.file) == 0 && std::fflush(temporary.file) == 0;
    if (!written) why = writeFailureText();
    const bool moded = written && keepPermissionsOf(temporary.target.c_str(), temporary.file, why);
    errno = 0;
    const bool closed = std::fclose(temporary.file) == 0;
    temporary.file = nullptr;
    if (written && moded && !closed) why = writeFailureText();
    if (written && moded && closed && renameOver(temporary.target.c_str(), temporary.path.c_str(), why)) return true;
    std::remove(temporary.path.c_str());
    return false;
}

void discardTemporary(TemporaryFile& temporary) {
    if (temporary.file != nullptr) std::fclose(temporary.file);
    temporary.file = nullptr;
    if (!temporary.path.empty()) std::remove(temporary.path.c_str());
}

bool writeWholeFile(const char* path, const void* bytes, std::size_t size, std::string& why) {
    TemporaryFile temporary;
    if (!createTemporaryFor(path, temporary, why)) return false;
    errno = 0;
    if (size > 0 && std::fwrite(bytes, 1, size, temporary.file) != size) {
        why = writeFailureText();
        discardTemporary(temporary);
        return false;
    }
    return replaceTargetWith(temporary, why);
}

bool createFolders(const char* path, std::string& why) {
    const std::string folder = path;
    // Each folder from the top down; a drive ("C:") or the root needs none.
    for (std::size_t end = folder.find_first_of("/\\", 1); ; end = folder.find_first_of("/\\", end + 1)) {
        // For "a/b" this is "a", then the whole path, as substr with npos takes the rest.
        const std::string upper = folder.substr(0, end);
        const bool drive = upper.size() == 2 && upper[1] == ':';
        // An empty path makes nothing and succeeds.
        if (!upper.empty() && !drive && upper.find_first_not_of("/\\") != std::string::npos &&
            !makeFolder(upper.c_str(), why)) {
            return false;
        }
        if (end == std::string::npos) return true;
    }
}
