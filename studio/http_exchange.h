// One HTTP request and its response as plain data, so that everything the
// server decides can be tested without a socket.
#pragma once
#include <string>
#include <vector>

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string target;  // path and query as sent: "/api/table?file=a.txt"
    std::vector<HttpHeader> headers;
    std::string body;
};

struct HttpResponse {
    int status;
    std::string contentType;
    std::vector<HttpHeader> headers;  // beyond the content type and the ones every response carries
    std::string body;
};

// The values of the request's headers of that name (compared without regard to case).
std::vector<const std::string*> headerValues(const HttpRequest& request, const char* name);

// The first value of that header, or nullptr.
const std::string* headerValue(const HttpRequest& request, const char* name);

// ASCII letters compared without regard to case.
bool equalsIgnoringCase(const std::string& first, const char* second);
