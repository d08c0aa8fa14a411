#include <cstdio>
#include <exception>

#include "dialogue.h"

int main() {
    // Nothing is held back: each prompt is on the console before its answer is read.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    try {
        return runDialogue();
    } catch (const std::exception&) {
        // No failure ends as success, and none escapes as a crash.
        std::printf("\n[Error] the run ended on an unexpected failure; nothing more was transferred.\n");
        return 1;
    }
}
