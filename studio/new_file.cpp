#include "new_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "temporary_file_system.h"

bool writeNewFile(const char* path, const void* bytes, std::size_t size, bool& nameTaken, std::string& why) {
    std::FILE* file = createNewFile(path, nameTaken, why);
    if (file == nullptr) return false;
    bool written = std::fwrite(bytes, 1, size, file) == size && std::fflush(file) == 0;
    if (!written) why = std::strerror(errno);
    // Closing can report a late write error; an earlier cause in why is kept.
    if (std::fclose(file) != 0 && written) {
        written = false;
        why = std::strerror(errno);
    }
    if (!written) std::remove(path);
    return written;
}

namespace {

// Backups are .bak, .bak2 … up to this; a folder with that many wants a look.
constexpr int kLastBackup = 999;

}  // namespace

bool keepBackup(const std::string& path, const std::string& bytes, std::string& backup, std::string& why) {
    for (int number = 1; number <= kLastBackup; ++number) {
        backup = path + ".bak" + (number == 1 ? std::string() : std::to_string(number));
        bool taken = false;
        if (writeNewFile(backup.c_str(), bytes.data(), bytes.size(), taken, why)) return true;
        if (!taken) {
            why = backup + " cannot be written: " + why;
            return false;
        }
    }
    why = path + " has backups up to .bak" + std::to_string(kLastBackup) + " already: move some away first";
    return false;
}
