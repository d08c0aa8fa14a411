// Glyphlens's commands on the game's texts; each returns the exit status: 0
// done, 1 failed (after one "[Error] " line on standard error; check
// --strict: a text hangs the game), 2 wrong arguments.
#pragma once

#include "command_support.h"

int runLayoutCommand(int argc, char** argv);
int runGxtCommand(int argc, char** argv);
int runCheckCommand(int argc, char** argv);
int runGxtBuildCommand(int argc, char** argv);

// Whether the preview's options ask for the game's screen (--style,
// --screen, --gxt, --key, --ground), and that preview.
bool asksForStyledPreview(const Options& options);
int runStyledPreviewCommand(int argc, char** argv, const Options& options);
