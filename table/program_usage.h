// A command-line program's usage: one text a program. --help or -h as the
// first argument prints it on standard output with exit status 0; a command
// line the program cannot take gets one "[Error] " line and the same text on
// standard error, exit status 2.
#pragma once
#include <string>

bool asksForUsage(int argc, char** argv);
// --help or -h anywhere from argv[first] on: also after a command's files or
// among its options.
bool asksForUsageFrom(int argc, char** argv, int first);
int printUsage(const char* usage);
int usageFailure(const char* usage, const std::string& why);
