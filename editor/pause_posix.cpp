#include "pause.h"

#include <unistd.h>

#include <cstdio>

// Waits for Enter on a terminal only, so scripted runs never hang.
void waitForUser() {
    if (!isatty(STDIN_FILENO)) return;
    std::printf("Press Enter to continue . . . ");
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
    }
}
