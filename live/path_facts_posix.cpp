#include <sys/stat.h>
#include <unistd.h>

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
