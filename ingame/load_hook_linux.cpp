// The shared object's load hook: runs when it is loaded, after the table
// address has been fixed by the static initialisation.
#include "load_time_export.h"

__attribute__((constructor(300))) static void exportWhenLoaded() { exportOnLoad(); }
