/*
 * Writes a buffer to a newly created file and removes that file again if writing, flushing or
 * closing fails.
 */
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
