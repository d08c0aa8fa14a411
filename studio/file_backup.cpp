#include "file_backup.h"

#include <cerrno>
#include <cstdio>

#include "whole_file.h"

namespace {

// Backups are .bak, .bak2 … up to this; a folder with that many wants a look.
constexpr int kLastBackup = 999;

}  // namespace

bool keepBackup(const std::string& path, const std::string& bytes, std::string& backup, std::string& why) {
    backup = path + ".bak";
    TemporaryFile temporary;
    errno = 0;
    if (!createTemporaryBeside(backup.c_str(), temporary, why) ||
        (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), temporary.file) != bytes.size())) {
        if (temporary.file != nullptr) why = writeFailureText();
        discardTemporary(temporary);
        why = backup + " cannot be written: " + why;
        return false;
    }
    for (int number = 1; number <= kLastBackup; ++number) {
        backup = path + ".bak" + (number == 1 ? std::string() : std::to_string(number));
        bool taken = false;
        if (placeTemporaryAs(temporary, backup.c_str(), taken, why)) return true;
        if (!taken) {
            why = backup + " cannot be written: " + why;
            return false;
        }
    }
    discardTemporary(temporary);
    why = path + " has backups up to .bak" + std::to_string(kLastBackup) + " already: move some away first";
    return false;
}
