#include <cstdio>

#include "dialogue.h"

int main() {
    // Nothing is held back: each prompt is on the console before its answer is read.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    return runDialogue();
}
