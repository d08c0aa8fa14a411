/*
 * Opens a name for reading, closes it at once and sorts the outcome by errno and by the file's
 * type. No descriptor is handed on, so the answer holds for that moment only.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "file_opening.h"

namespace {

// ELOOP: O_NOFOLLOW met a symbolic link.
bool meansAbsent(int error) { return error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG; }

}  // namespace

FileOpening tryOpeningFolderFile(const std::string& name, std::string& why) {
    // Non-blocking, so that a pipe does not wait for a writer.
    const int descriptor = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        if (meansAbsent(error)) return FileOpening::absent;
        why = std::strerror(error);
        return FileOpening::failed;
    }
    struct stat status {};
    // The open descriptor is asked, not the name, so the type is that of what was really opened.
    const bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    close(descriptor);
    return regular ? FileOpening::opened : FileOpening::absent;
}

bool aFileCanBeOpened(std::string& why) {
    // The working folder serves as the probe: opening it takes a descriptor but needs no
    // particular file.
    const int descriptor = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        close(descriptor);
        return true;
    }
    why = std::strerror(errno);
    return false;
}
