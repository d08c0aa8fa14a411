// Glyphlens's three commands; each returns the exit status: 0 done, 1 failed
// (after one "[Error] " line on standard error), 2 wrong arguments.
#pragma once

int runTexturesCommand(int argc, char** argv);
int runPreviewCommand(int argc, char** argv);
int runSuggestCommand(int argc, char** argv);
