#include <pthread.h>

#include <new>

#include "work_thread.h"

namespace {

struct Started {
    void (*work)(void*);
    void* argument;
};

void* runStarted(void* started) {
    const Started job = *static_cast<Started*>(started);
    delete static_cast<Started*>(started);
    job.work(job.argument);
    return nullptr;
}

}  // namespace

bool startWorkThread(WorkThread& thread, void (*work)(void*), void* argument) {
    Started* started = new (std::nothrow) Started{work, argument};
    pthread_t* handle = new (std::nothrow) pthread_t;
    if (started == nullptr || handle == nullptr || pthread_create(handle, nullptr, runStarted, started) != 0) {
        delete started;
        delete handle;
        return false;
    }
    thread.system = handle;
    return true;
}

void joinWorkThread(WorkThread& thread) {
    if (thread.system == nullptr) return;
    pthread_t* handle = static_cast<pthread_t*>(thread.system);
    pthread_join(*handle, nullptr);
    delete handle;
    thread.system = nullptr;
}
