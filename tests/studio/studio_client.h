// Glyphstudio run by the tests: started in a folder, talked to over HTTP on
// 127.0.0.1 through plain sockets, ended with POST /api/quit.
// GLYPHSTUDIO_PROGRAM names another program (the Windows one under Wine).
#pragma once
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

#include "prop_table.h"

namespace testsupport {

// The table as the requests carry it: the array of "fonts".
std::string fontsJson(const PropTable& table);

struct HttpAnswer {
    int status = 0;  // 0: the connection closed without an answer
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    // The header's value, or "" without it.
    std::string header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
};

class StudioProcess {
public:
    // Starts the program in folder with options and reads the address line
    // it prints first; shellPrefix goes before the command ("ulimit -n 32;"),
    // programPrefix right before the program ("setpriv ... " for another user).
    explicit StudioProcess(const std::string& folder, const std::string& shellPrefix = "",
                           const std::string& options = "--no-browser --port 0", const std::string& programPrefix = "");
    ~StudioProcess();
    StudioProcess(const StudioProcess&) = delete;
    StudioProcess& operator=(const StudioProcess&) = delete;

    bool started() const { return port_ != 0; }
    pid_t pid() const { return child_; }
    const std::string& firstLine() const { return firstLine_; }
    unsigned port() const { return port_; }
    const std::string& token() const { return token_; }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

    // A request as the page sends it: our Host, the token header, the body
    // with its length, Connection: close.
    HttpAnswer request(const std::string& method, const std::string& target, const std::string& body = "") const;

    // POST /api/quit, then the exit status (-1 when it did not end in 30 s).
    int quit();

    // The exit status once the program ended by itself, waiting up to seconds.
    int waitForExit(int seconds);

    // The CPU time the (native) program has used so far, from /proc.
    double cpuSeconds() const;

    // Its standard error so far.
    std::string errors() const;

private:
    pid_t child_ = -1;
    int output_ = -1;
    unsigned port_ = 0;
    std::string token_;
    std::string firstLine_;
    std::string errorsPath_;
    int exitStatus_ = -1;
};

// Sends raw bytes to 127.0.0.1:port and reads the answer until the server
// closes (or timeoutMs passes).
HttpAnswer exchange(unsigned port, const std::string& raw, int timeoutMs = 15000);

// A connected socket to 127.0.0.1:port, or -1.
int connectTo(unsigned port);

// The request text: method, target, the given header lines ("Name: value"), a body.
std::string rawRequest(const std::string& method, const std::string& target, const std::vector<std::string>& headers,
                       const std::string& body = "");

}  // namespace testsupport
