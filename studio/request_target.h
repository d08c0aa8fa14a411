// The path and the query parameters of a request target.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct RequestTarget {
    std::string path;  // as sent, not decoded
    std::vector<std::pair<std::string, std::string>> query;  // decoded names and values
};

// Splits target at '?' and decodes the query's name=value pairs (%XX, and
// '+' as a space). False when a %-escape is cut or holds no hex digits.
bool parseRequestTarget(const std::string& target, RequestTarget& parsed);

// The first value of the named parameter, or nullptr.
const std::string* queryValue(const RequestTarget& target, const char* name);
