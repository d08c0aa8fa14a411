#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "file_access.h"
#include "temporary_file_system.h"
#include "whole_file.h"

namespace {

// As many links in a row as the system itself follows.
constexpr int kLinksFollowed = 40;

// Keeps the slash, so "out/a" gives "out/" and a bare "a" gives an empty string; a relative link
// target can be appended as it is.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool destinationOfLinks(const char* path, std::string& destination, std::string& why) {
    std::string current = path;
    std::vector<char> content(kLongestPathBytes);
    for (int link = 0; link <= kLinksFollowed; ++link) {
        struct stat status {};
        // lstat looks at the link itself. A name that does not exist ends the search too, so a
        // dangling link yields the name it points to.
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            destination = current;
            return true;
        }
        // The pass after the 40th link may only find that the chain has ended.
        if (link == kLinksFollowed) break;
        // readlink adds no terminator and cuts silently, so a result that fills the buffer counts
        // as too long.
        const ssize_t length = readlink(current.c_str(), content.data(), content.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= content.size()) {
            why = length < 0 ? std::strerror(errno) : std::strerror(ENAMETOOLONG);
            return false;
        }
        const std::string target(content.data(), static_cast<std::size_t>(length));
        current = target[0] == '/' ? target : folderOf(current) + target;
    }
    why = std::strerror(ELOOP);
    return false;
}

std::FILE* createNewFile(const char* path, bool& nameTaken, std::string& why) {
    nameTaken = false;
    const int descriptor = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor < 0) {
        nameTaken = errno == EEXIST;
        why = std::strerror(errno);
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        // Taken before close and unlink, which may change errno.
        why = std::strerror(errno);
        close(descriptor);
        unlink(path);
    }
    return file;
}

bool keepPermissionsOf(const char* target, std::FILE* file, std::string& why) {
    struct stat status {};
    if (stat(target, &status) != 0) return true;  // a new file gets the usual bits
    // The mask drops the file type bits of st_mode.
    if (fchmod(fileno(file), status.st_mode & 07777) == 0) return true;
    why = std::strerror(errno);
    return false;
}

bool renameOver(const char* to, const char* from, std::string& why) {
    if (std::rename(from, to) == 0) return true;
    why = std::strerror(errno);
    return false;
}

bool renameWithoutReplacing(const char* to, const char* from, bool& nameTaken, std::string& why) {
    nameTaken = false;
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    int cause = errno;
    // A file system without the flag (or an older kernel): a hard link is
    // made only where no name is, then the temporary name goes.
    if (cause == EINVAL || cause == ENOSYS) {
        if (link(from, to) == 0) {
            unlink(from);
            return true;
        }
        cause = errno;
    }
    nameTaken = cause == EEXIST;
    why = std::strerror(cause);
    return false;
}

std::string writeFailureText() { return std::strerror(errno != 0 ? errno : EIO); }

bool makeFolder(const char* path, std::string& why) {
    if (mkdir(path, 0777) == 0) return true;
    // The stat below may overwrite errno.
    const int cause = errno;
    struct stat status {};
    if (cause == EEXIST && stat(path, &status) == 0 && S_ISDIR(status.st_mode)) return true;
    why = std::strerror(cause == EEXIST ? ENOTDIR : cause);
    return false;
}
