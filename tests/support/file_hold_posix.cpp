/*
 * Takes every permission from a file, learns by a trial open whether that keeps this user out, and
 * sets mode 0644 on release.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_hold.h"

namespace testsupport {

FileHold::FileHold(const std::string& path) : path_(path), holds_(false), handle_(nullptr) {
    if (chmod(path_.c_str(), 0) != 0) return;
    const int probe = open(path_.c_str(), O_RDONLY);
    holds_ = probe < 0;
    if (probe >= 0) close(probe);
}

FileHold::~FileHold() { release(); }

void FileHold::release() {
    chmod(path_.c_str(), 0644);
    holds_ = false;
}

}  // namespace testsupport
