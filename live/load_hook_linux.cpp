// The shared object's load hook: runs when it is loaded, after the table
// address has been fixed by the static initialisation.
#include "live_load.h"

__attribute__((constructor(300))) static void startWhenLoaded() { startLiveOnLoad(); }
