/*
 * Turns inotify events for the folder into the Wake values that watchLiveFile acts on, and runs
 * that function on a detached thread. folderChanges fills the shared notification and hands out
 * its address as the context, and startWatcher then stores the source for the thread. Once the
 * notification has failed, each wait is a plain sleep.
 */
#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "live_editing.h"
#include "watcher.h"

namespace {

struct FolderNotification {
    int descriptor = -1;
    bool failed = false;
};

// Both have static storage because the thread goes on using them after the functions that set them
// have returned.
FolderNotification notification;
ChangeSource watched{};

void sleepMilliseconds(int milliseconds) {
    const timespec pause{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
}

long millisecondsNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000L + now.tv_nsec / 1000000L;
}

// True when the events read concern the live file (or may have, when some were lost);
// false in failed when the folder itself went away.
bool concernLiveFile(const char* events, ssize_t length, bool& failed) {
    // One read can bring several events of differing length, each a header followed by event.len
    // bytes of name. The whole buffer is walked, since the event that matters may come last.
    bool concern = false;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
        inotify_event event;
        std::memcpy(&event, events + at, sizeof event);
        const char* name = events + at + sizeof(inotify_event);
        // An overflow event carries no name, so the lost events are taken to include the live
        // file.
        if ((event.mask & IN_Q_OVERFLOW) != 0) concern = true;
        if ((event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) != 0) failed = true;
        // The name is padded with zero bytes within event.len, so the comparison ends at its
        // terminator and never reads into the next event.
        if (event.len > 0 && std::strncmp(name, kLiveFile, event.len) == 0) concern = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
    }
    return concern;
}

Wake waitForChange(void* context, int milliseconds) {
    auto& folder = *static_cast<FolderNotification*>(context);
    if (folder.failed) {
        sleepMilliseconds(milliseconds == kWithoutLimit ? kLookAgainMilliseconds : milliseconds);
        return Wake::quiet;
    }
    // Fixed once, so that events of other files and interrupted calls do not lengthen the wait:
    // after 30 of 100 ms, the next poll gets 70. Without a limit the value is not used.
    const long end = millisecondsNow() + milliseconds;
    for (;;) {
        int left = kWithoutLimit;
        if (milliseconds != kWithoutLimit) {
            const long remaining = end - millisecondsNow();
            left = remaining > 0 ? static_cast<int>(remaining) : 0;
        }
        pollfd ready{folder.descriptor, POLLIN, 0};
        const int count = poll(&ready, 1, left);
        if (count == 0) return Wake::quiet;
        if (count < 0 && errno == EINTR) continue;
        alignas(inotify_event) char events[8192];
        const ssize_t length = count > 0 ? read(folder.descriptor, events, sizeof events) : -1;
        if (length < 0 && errno == EINTR) continue;
        // A poll error arrives here as a length of -1, and an empty read counts as a failure too.
        // Failure outranks concern when one batch holds both.
        bool failed = length <= 0;
        const bool concern = !failed && concernLiveFile(events, length, failed);
        if (failed) {
            close(folder.descriptor);
            folder.failed = true;
            return Wake::failed;
        }
        if (concern) return Wake::change;
        // Only other files (its own log among them): wait on for the time left.
    }
}

void* watch(void*) {
    try {
        watchLiveFile(watched);
    } catch (...) {
        // nothing may leave the plugin: the watcher ends instead
    }
    return nullptr;
}

}  // namespace

ChangeSource folderChanges(const char* folder) {
    // Close-on-exec keeps the descriptor out of programs the game may start. The mask below
    // includes IN_MOVED_TO for a save that renames a finished temporary file over the live one.
    notification.descriptor = inotify_init1(IN_CLOEXEC);
    const char* whyNot = nullptr;
    if (notification.descriptor < 0) {
        whyNot = "inotify cannot be had";
    } else if (inotify_add_watch(notification.descriptor, folder,
                                 IN_CLOSE_WRITE | IN_MOVED_TO | IN_MODIFY | IN_CREATE | IN_DELETE_SELF |
                                     IN_MOVE_SELF) < 0) {
        whyNot = "inotify refuses the folder";
        close(notification.descriptor);
    }
    // With this set, waitForChange sleeps and never touches the closed or invalid descriptor.
    notification.failed = whyNot != nullptr;
    return ChangeSource{waitForChange, &notification, whyNot == nullptr ? "inotify on the folder" : nullptr, whyNot};
}

bool startWatcher(ChangeSource source) {
    // The thread's own reference to the plugin, taken before it starts (the
    // loader allows this from within the load), so a dlclose cannot unmap it.
    Dl_info self{};
    // The address of watch leads to the plugin's own file name. RTLD_NOLOAD loads nothing new and
    // only adds a reference to what is already loaded; the handle is not kept, so that reference
    // is never given back.
    if (dladdr(reinterpret_cast<void*>(&watch), &self) == 0 || self.dli_fname == nullptr ||
        dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD) == nullptr) {
        return false;
    }
    // Stored before the thread is created, because watch reads it as soon as it runs.
    watched = source;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    // Nothing joins this thread, so it is detached and its resources are freed when it ends.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attributes, watch, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}
