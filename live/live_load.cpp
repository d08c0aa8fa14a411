#include "live_load.h"

#include "game_build.h"
#include "live_editing.h"
#include "live_watch.h"
#include "load_time_export.h"
#include "watcher.h"

void startLiveOnLoad() {
    try {
        // The build is cached and the address fixed by the static initialisation.
        if (!startLiveEditing(detectGameBuild(), propTableAddress())) return;
        // The watch first, so that nothing saved from here on can be missed.
        const ChangeSource changes = folderChanges(liveFolder());
        logHowItIsWatched(changes);
        startLiveFile();
        startWatcher(changes);
    } catch (...) {
    }
}
