#include "file_access.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

// The header's extern declaration gives this constant external linkage; a const alone would stay
// local to this file.
const std::size_t kLongestPathBytes = PATH_MAX;

std::FILE* openRegularFile(const char* path, const char* mode) {
    const int access = std::strchr(mode, '+') != nullptr ? O_RDWR : O_RDONLY;
    // Non-blocking, so that opening a pipe does not wait for a writer.
    const int descriptor = open(path, access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    // The flags are read first so that only O_NONBLOCK is dropped and the others stay.
    const int flags = fcntl(descriptor, F_GETFL);
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(descriptor);
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, mode);
    // fdopen takes over the descriptor only when it succeeds.
    if (file == nullptr) close(descriptor);
    return file;
}

bool fileSizeOf(std::FILE* file, std::uint64_t& size) {
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || status.st_size < 0) return false;
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool fileChangeTimeOf(std::FILE* file, std::int64_t& time) {
    struct stat status {};
    if (fstat(fileno(file), &status) != 0) return false;
    time = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return true;
}

unsigned long processNumber() { return static_cast<unsigned long>(getpid()); }

bool isSameFile(const char* first, const char* second) {
    struct stat a {};
    struct stat b {};
    // Inode numbers repeat across file systems, so the device must match too.
    return stat(first, &a) == 0 && stat(second, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool pathExists(const char* path) {
    struct stat status {};
    // lstat does not follow links, so a dangling link counts as existing.
    return lstat(path, &status) == 0;
}
