#include "process_limits.h"

// Sockets are handles, not C runtime descriptors, and handles have no small limit.
std::size_t raiseDescriptorLimit() { return 0; }
