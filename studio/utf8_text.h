// Text from files (names, the log, messages) made fit for JSON strings.
#pragma once
#include <string>

// Well-formed UTF-8 stays; every other byte is taken as Latin-1.
std::string asUtf8(const std::string& text);
