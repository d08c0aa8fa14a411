#include "live_watch.h"

#include <chrono>

#include "live_editing.h"
#include "live_log.h"

namespace {

using Clock = std::chrono::steady_clock;

void logNotificationLost() {
    logLive("The change notification for %s stopped; it is looked at every 100 ms from now on.", kLiveFile);
}

// After a change: waits until the folder has been quiet for kSettleMilliseconds,
// or kSettleAtMost has passed.
Wake settle(const ChangeSource& source) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kSettleAtMost);
    for (;;) {
        const Wake wake = source.wait(source.context, kSettleMilliseconds);
        if (wake != Wake::change || Clock::now() >= end) return wake == Wake::change ? Wake::quiet : wake;
    }
}

}  // namespace

void logHowItIsWatched(const ChangeSource& source) {
    if (source.how != nullptr) {
        logLive("Watching %s by the system's change notification (%s): a change is read once the folder has been "
                "quiet for %d ms.",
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
        Wake wake = source.wait(source.context, lookSoon || !notified ? kLookAgainMilliseconds : kWithoutLimit);
        if (wake == Wake::change) wake = settle(source);
        if (wake == Wake::ended) return;
        if (wake == Wake::failed && notified) {
            logNotificationLost();
            notified = false;
        }
        lookSoon = lookAtLiveFile();
    }
}
