/*
 * Decides when the live file is looked at. watchLiveFile alternates a platform wait with a look,
 * and after a change settle puts the look off until the file's bytes rest. What each wait returns
 * steers both loops.
 */
#include "live_watch.h"

#include <chrono>
#include <vector>

#include "live_editing.h"
#include "live_log.h"

namespace {

using Clock = std::chrono::steady_clock;

void logNotificationLost() {
    logLive("The change notification for %s stopped; it is looked at every 100 ms from now on.", kLiveFile);
}

// The cast drops fractions, so 19.6 ms left becomes 19 and the added one makes it 20: the wait
// ends past the deadline, not just short of it. Less than a whole millisecond counts as none.
int millisecondsUntil(Clock::time_point when) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) + 1 : 0;
}

// After a change: waits until the live file's bytes have stood still for
// kSettleMilliseconds (changes of other files in the folder, which a
// notification may not tell apart, do not count), or kSettleAtMost has passed.
Wake settle(const ChangeSource& source) {
    const Clock::time_point last = Clock::now() + std::chrono::milliseconds(kSettleAtMost);
    Clock::time_point quietFrom = Clock::now() + std::chrono::milliseconds(kSettleMilliseconds);
    std::vector<unsigned char> bytes = liveFileNow();
    for (;;) {
        const int left = millisecondsUntil(quietFrom < last ? quietFrom : last);
        if (left == 0) return Wake::quiet;
        const Wake wake = source.wait(source.context, left);
        if (wake != Wake::change) return wake;
        std::vector<unsigned char> now = liveFileNow();
        if (now != bytes) {
            bytes.swap(now);
            // New bytes start the quiet time afresh: a change seen after 15 ms moves its end from
            // 20 to 35 ms, while last stays at 100.
            quietFrom = Clock::now() + std::chrono::milliseconds(kSettleMilliseconds);
        }
    }
}

}  // namespace

void logHowItIsWatched(const ChangeSource& source) {
    if (source.how != nullptr) {
        logLive("Watching %s by the system's change notification (%s): a change is read once the file has stood "
                "still for %d ms.",
                liveFilePath(), source.how, kSettleMilliseconds);
    } else {
        logLive("Watching %s: the folder gives no change notification (%s), so it is looked at every %d ms.",
                liveFilePath(), source.whyNot != nullptr ? source.whyNot : "refused", kLookAgainMilliseconds);
    }
}

void watchLiveFile(ChangeSource source) {
    bool notified = source.how != nullptr;
    bool lookSoon = lookAtLiveFile();
    for (;;) {
        // A file that could not be read is tried again even if no further change is reported.
        Wake wake = source.wait(source.context, lookSoon || !notified ? kLookAgainMilliseconds : kWithoutLimit);
        if (wake == Wake::change) wake = settle(source);
        if (wake == Wake::ended) return;
        // The look below still follows a lost notification. Clearing notified keeps the loss from
        // being logged twice.
        if (wake == Wake::failed && notified) {
            logNotificationLost();
            notified = false;
        }
        lookSoon = lookAtLiveFile();
    }
}
