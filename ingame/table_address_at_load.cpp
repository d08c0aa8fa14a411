// The build is detected, and the table's address fixed, while the plugin's
// static data is initialised: before the load notification uses it.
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
