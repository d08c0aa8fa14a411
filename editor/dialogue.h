// One run of the console editor: direction, target, one transfer, "Done", the wait.
#pragma once

// Returns the exit status, 0.
int runDialogue();
