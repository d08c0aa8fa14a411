/*
 * Compares output with each input in turn and returns the caller's own pointer to the first match.
 */
#include "same_file_check.h"

#include "file_access.h"

const char* inputThatIsOutput(const char* output, std::initializer_list<const char*> inputs) {
    for (const char* input : inputs) {
        if (input != nullptr && isSameFile(output, input)) return input;
    }
    return nullptr;
}
