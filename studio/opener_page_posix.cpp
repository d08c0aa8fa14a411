/*
 * Makes a private folder with one HTML file in it, and takes both away again. createOpenerPage
 * makes the folder, then the file, undoing the earlier steps when a later one fails, and last
 * installs the signal handler. removeOpenerPage works from the caller's OpenerPage, the handler
 * from static copies of the same paths; pagePending tells the handler whether those copies still
 * name a page to remove.
 */
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "opener_page.h"

namespace {

// For the signal handler, which may call only the simplest system calls.
char pendingFile[PATH_MAX];
char pendingFolder[PATH_MAX];
volatile sig_atomic_t pagePending = 0;

// The signal is blocked while its handler runs, so the raised one takes effect when this returns.
void removeAndEnd(int signal) {
    if (pagePending != 0) {
        unlink(pendingFile);
        rmdir(pendingFolder);
    }
    // SA_RESETHAND restored the default action: the signal ends the program
    // as it would have without us.
    raise(signal);
}

void removeOnInterruption(const OpenerPage& page) {
    if (page.file.size() >= sizeof pendingFile || page.folder.size() >= sizeof pendingFolder) return;
    std::memcpy(pendingFile, page.file.c_str(), page.file.size() + 1);
    std::memcpy(pendingFolder, page.folder.c_str(), page.folder.size() + 1);
    // Set after both copies are complete, as a signal already handled here may arrive at any step.
    pagePending = 1;
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        // A signal the caller ignores (nohup) stays ignored.
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

bool writeAll(int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t part = write(descriptor, text.data() + written, text.size() - written);
        // An interrupted write has written nothing and is tried again.
        if (part < 0 && errno == EINTR) continue;
        if (part <= 0) return false;
        written += static_cast<std::size_t>(part);
    }
    return true;
}

}  // namespace

bool createOpenerPage(const std::string& address, OpenerPage& page, std::string& why) {
    const char* temporary = getenv("TMPDIR");
    // An empty or relative TMPDIR gives way to /tmp, since fileAddressOf needs an absolute path.
    std::string pattern = std::string(temporary != nullptr && *temporary == '/' ? temporary : "/tmp") + "/glyphstudio-XXXXXX";
    // mkdtemp makes the folder with mode 0700, under a name no one else has.
    if (mkdtemp(&pattern[0]) == nullptr) {
        why = std::strerror(errno);
        return false;
    }
    page.folder = pattern;
    page.file = pattern + "/open.html";
    const int descriptor = open(page.file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        why = std::strerror(errno);
        rmdir(page.folder.c_str());
        page = OpenerPage{};
        return false;
    }
    const bool written = fchmod(descriptor, 0600) == 0 && writeAll(descriptor, openerPageText(address));
    // Saved now because close may change errno.
    const int writeError = errno;
    if (close(descriptor) != 0 || !written) {
        why = std::strerror(written ? errno : writeError);
        removeOpenerPage(page);
        return false;
    }
    removeOnInterruption(page);
    return true;
}

void removeOpenerPage(OpenerPage& page) {
    if (page.folder.empty()) return;
    // Cleared first, so the handler leaves alone paths that are being removed here.
    pagePending = 0;
    unlink(page.file.c_str());
    rmdir(page.folder.c_str());
    page = OpenerPage{};
}
