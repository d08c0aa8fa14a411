/*
 * Lists a folder through readdir and moves the whole process into a folder, after which relative
 * names start from there.
 */
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "folder_listing.h"

bool listFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return false;
    for (const dirent* entry = readdir(directory); entry != nullptr; entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + name;
        struct stat status {};
        struct stat own {};
        // stat follows a link and lstat does not: a link to a folder is both folder and link,
        // while a link that leads nowhere is listed as a link of neither kind.
        const bool known = stat(path.c_str(), &status) == 0;
        const bool link = lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
        entries.push_back(FolderEntry{name, known && S_ISDIR(status.st_mode), known && S_ISREG(status.st_mode), link});
    }
    closedir(directory);
    return true;
}

bool enterFolder(const std::string& folder, std::string& absolute) {
    if (chdir(folder.c_str()) != 0) return false;
    char path[PATH_MAX];
    // The system's answer is taken instead of the argument, which may be relative, such as ".".
    if (getcwd(path, sizeof path) == nullptr) return false;
    absolute = path;
    return true;
}
