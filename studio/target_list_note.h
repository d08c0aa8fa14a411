// The editor says only that an id has no target when the game folder has no
// target list at all; the page and the refusals say so plainly.
#pragma once
#include <string>

// The sentence for a folder without IntrvlAddr.dat; empty when it is there.
std::string missingTargetListNote();
