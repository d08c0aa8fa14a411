#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include "live_editing.h"
#include "watcher.h"

namespace {

void* watch(void*) {
    for (;;) {
        usleep(100000);
        try {
            checkLiveFile();
        } catch (...) {
            return nullptr;  // nothing may leave the plugin: the watcher ends instead
        }
    }
}

}  // namespace

bool startWatcher() {
    // The thread's own reference to the plugin, taken before it starts (the
    // loader allows this from within the load), so a dlclose cannot unmap it.
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&watch), &self) == 0 || self.dli_fname == nullptr ||
        dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD) == nullptr) {
        return false;
    }
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attributes, watch, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}
