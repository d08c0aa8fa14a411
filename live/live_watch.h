// How the watcher waits between looks at the live file: woken by the system's
// change notification for the folder, or, where none can be had, every 100 ms.
// The waiting itself is the platform's (watcher_linux.cpp, watcher_windows.cpp);
// what is looked at when is decided here.
#pragma once

enum class Wake {
    change,  // something changed in the folder
    quiet,   // the time given passed without a change
    failed,  // the notification stopped working; later waits just sleep
    ended,   // the watch is over (never from the platform's waits)
};

constexpr int kWithoutLimit = -1;
constexpr int kSettleMilliseconds = 20;  // a save in pieces is read once the file has stood still this long
constexpr int kSettleAtMost = 100;       // ...but a file saved without pause is read this often
constexpr int kLookAgainMilliseconds = 100;  // for a file that cannot be read yet, and without notification

struct ChangeSource {
    // Waits up to milliseconds (kWithoutLimit: as long as it takes).
    Wake (*wait)(void* context, int milliseconds);
    void* context;
    // How it is notified ("inotify on the folder"), or nullptr when it is
    // not: then wait sleeps the time given, and whyNot says why.
    const char* how;
    const char* whyNot;
};

// The log line that says how the live file is watched.
void logHowItIsWatched(const ChangeSource& source);

// Looks at the live file once (a save made before the watch began is not
// missed), then after every change once the folder has settled, and every
// 100 ms while the file cannot be read or no notification can be had. Idle,
// it waits without limit. Returns only when a wait says ended.
void watchLiveFile(ChangeSource source);
