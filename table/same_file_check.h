// Whether a command's output would land on one of its own inputs.
#pragma once
#include <initializer_list>

// The first of inputs (nullptr entries are skipped) that is the same file as
// output however either is spelled: another path, a hard link, a symbolic
// link. nullptr when there is none, also when output does not exist yet.
const char* inputThatIsOutput(const char* output, std::initializer_list<const char*> inputs);
