/*
 * Looks up request headers by name, headerValue taking the first that headerValues collects. The
 * pointers lead into the request itself and hold only while its headers stay as they are.
 */
#include "http_exchange.h"

#include <cstring>

namespace {

// Bytes outside A to Z stay as they are, whatever the locale.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool equalsIgnoringCase(const std::string& first, const char* second) {
    // Equal lengths keep the loop within second.
    if (first.size() != std::strlen(second)) return false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (lowerAscii(first[i]) != lowerAscii(second[i])) return false;
    }
    return true;
}

std::vector<const std::string*> headerValues(const HttpRequest& request, const char* name) {
    std::vector<const std::string*> values;
    for (const HttpHeader& header : request.headers) {
        if (equalsIgnoringCase(header.name, name)) values.push_back(&header.value);
    }
    return values;
}

const std::string* headerValue(const HttpRequest& request, const char* name) {
    const std::vector<const std::string*> values = headerValues(request, name);
    return values.empty() ? nullptr : values.front();
}
