// The build is detected, and the table's address fixed, while the exporter's
// static data is initialised: before the load notification runs the export.
#include "game_build.h"
#include "load_time_export.h"

namespace {

std::uintptr_t tableAddressAtLoad = 0;

// Early priority: ahead of the load hook where the platform runs that as a
// constructor too (Linux); on Windows the runtime runs it before DllMain.
__attribute__((constructor(200))) void fixTableAddress() {
    tableAddressAtLoad = tableAddressForBuild(detectGameBuild());
}

}  // namespace

std::uintptr_t propTableAddress() { return tableAddressAtLoad; }

// Nothing may leave the plugin into the game's loader.
void exportOnLoad() {
    try {
        static_cast<void>(exportTableAt(propTableAddress(), kLoadTimeExportFile));
    } catch (...) {
    }
}
