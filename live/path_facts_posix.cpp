#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "path_facts.h"

PathFacts factsOf(const char* path) {
    struct stat status {};
    if (stat(path, &status) != 0) return PathFacts{PathKind::missing, 0};
    if (S_ISDIR(status.st_mode)) return PathFacts{PathKind::folder, 0};
    if (!S_ISREG(status.st_mode)) return PathFacts{PathKind::other, 0};
    return PathFacts{PathKind::regular, static_cast<std::uint64_t>(status.st_size)};
}

bool currentFolder(char* folder, std::size_t size) { return getcwd(folder, size) != nullptr; }

char pathSeparator() { return '/'; }

bool moveUnlessPresent(const char* from, const char* to) {
    if (link(from, to) == 0) {
        unlink(from);  // a temporary left behind is harmless; the text is in place
        return true;
    }
    // A file system without links: the narrow gap of a check before the rename.
    if (errno == EEXIST || factsOf(to).kind != PathKind::missing) return false;
    return std::rename(from, to) == 0;
}
