// The build is detected, and the table's address fixed, while the exporter's
// static data is initialised: before the load notification runs the export.
#include "game_build.h"
#include "load_time_export.h"

namespace {

struct TableAddressAtLoad {
    std::uintptr_t address;
    TableAddressAtLoad() : address(tableAddressForBuild(detectGameBuild())) {}
};

// Early priority: ahead of the load hook where the platform runs that as a
// constructor too.
__attribute__((init_priority(200))) const TableAddressAtLoad tableAddressAtLoad;

}  // namespace

std::uintptr_t propTableAddress() { return tableAddressAtLoad.address; }

void exportOnLoad() { static_cast<void>(exportTableAt(propTableAddress(), kLoadTimeExportFile)); }
