// A command-line argument as UTF-8 text. A Windows program's argv is in the
// ANSI code page, which cannot hold most letters of other alphabets: there
// it is taken from the wide command line instead.
#pragma once
#include <string>

std::string utf8Argument(int argc, char** argv, int index);
