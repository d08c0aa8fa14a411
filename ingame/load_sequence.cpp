// The export the plugin makes when it is loaded, at the address fixed before.
#include "load_time_export.h"

// Nothing may leave the plugin into the game's loader.
void exportOnLoad() {
    try {
        static_cast<void>(exportTableAt(propTableAddress(), kLoadTimeExportFile));
    } catch (...) {
    }
}
