#include "pause.h"

#include <cstdlib>

// The command interpreter's own pause; it returns at once at the end of redirected input.
void waitForUser() { static_cast<void>(std::system("pause")); }
