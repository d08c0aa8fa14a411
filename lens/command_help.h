// Each Glyphlens command's own help (COMMAND --help): what it does, every
// option with its default, and the exit statuses.
#pragma once
#include <string>

// The help of command, or "" for no command of Glyphlens.
std::string commandHelp(const char* command);
