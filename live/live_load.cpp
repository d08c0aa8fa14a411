#include "live_load.h"

#include "game_build.h"
#include "live_editing.h"
#include "load_time_export.h"
#include "watcher.h"

void startLiveOnLoad() {
    try {
        // The build is cached and the address fixed by the static initialisation.
        if (startLiveEditing(detectGameBuild(), propTableAddress())) startWatcher();
    } catch (...) {
    }
}
