// One piece of work on a thread of its own, started and then joined: the
// serving thread never waits on it but to join it once it said it is done.
// Nothing is locked: the work owns what it reads and writes, and tells its
// end through an atomic flag the serving thread polls.
#pragma once

struct WorkThread {
    void* system = nullptr;  // the system's handle while started
};

// Runs work(argument) on a new thread; false when the system gives none.
bool startWorkThread(WorkThread& thread, void (*work)(void*), void* argument);

// Waits for the thread's end and releases it; nothing when none is started.
void joinWorkThread(WorkThread& thread);
