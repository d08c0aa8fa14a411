/*
 * Hands back the argument's bytes unchanged, taken as UTF-8 already.
 */
#include "text_argument.h"

std::string utf8Argument(int, char** argv, int index) { return argv[index]; }
