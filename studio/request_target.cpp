/*
 * Splits a request target into its path and its decoded query parameters. parseRequestTarget cuts
 * the query at '&' and '=' first and passes each piece to percentDecode, so an escaped %26 or %3D
 * stays part of a name or value. queryValue then searches the pairs in the order they were sent.
 */
#include "request_target.h"

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool percentDecode(const std::string& text, std::string& decoded) {
    decoded.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%') {
            // Both digits must lie within the text: "%4" at the end is refused.
            if (i + 2 >= text.size()) return false;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return false;
            // "%41" gives 4 * 16 + 1 = 65, the letter 'A'.
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += c;
        }
    }
    return true;
}

}  // namespace

bool parseRequestTarget(const std::string& target, RequestTarget& parsed) {
    const std::size_t question = target.find('?');
    // Without a '?' the position is npos, and substr takes the whole target.
    parsed.path = target.substr(0, question);
    parsed.query.clear();
    if (question == std::string::npos) return true;
    const std::string query = target.substr(question + 1);
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(start, end - start);
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            std::string name;
            std::string value;
            // A pair without '=' is all name, with an empty value.
            if (!percentDecode(pair.substr(0, equals), name)) return false;
            if (equals != std::string::npos && !percentDecode(pair.substr(equals + 1), value)) return false;
            parsed.query.emplace_back(name, value);
        }
        start = end + 1;
    }
    return true;
}

const std::string* queryValue(const RequestTarget& target, const char* name) {
    for (const auto& pair : target.query) {
        // The pointer leads into target, so it holds only while target lives and its query is
        // unchanged.
        if (pair.first == name) return &pair.second;
    }
    return nullptr;
}
