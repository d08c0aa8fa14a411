/*
 * Starts a server program as a child process, learns its port and token from the first line it
 * prints, and talks HTTP/1.1 to it over loopback sockets. A request goes from rawRequest, which
 * builds the text, through exchange, which sends it on a new connection and collects bytes until
 * the peer closes, to parseAnswer, which splits them. The constructor has to fill port_ and token_
 * before request or quit can reach the child; if it returns early, port_ stays 0. exitStatus_ also
 * marks the child as reaped, so its pid is not waited for or killed again.
 */
#include "studio_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "editor_run.h"
#include "scratch.h"

namespace testsupport {

namespace {

constexpr int kStartSeconds = 90;  // a first Wine start may be slow

std::string lowerCase(std::string text) {
    // std::tolower is undefined for negative values, which bytes from 0x80 up would be where char
    // is signed, hence the cast.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Gives status 0 unless a complete head arrived, so a refused connection, a timeout and a cut
// answer look alike to callers.
HttpAnswer parseAnswer(const std::string& raw) {
    HttpAnswer answer;
    const std::size_t headEnd = raw.find("\r\n\r\n");
    // "HTTP/1." is 7 characters; the minor version and a space follow, so the status code starts
    // at index 9: "HTTP/1.1 200 OK" gives 200.
    if (raw.compare(0, 7, "HTTP/1.") != 0 || raw.size() < 9 || headEnd == std::string::npos) return answer;
    answer.status = std::atoi(raw.c_str() + 9);
    std::size_t at = raw.find("\r\n") + 2;
    while (at < headEnd) {
        // The last header line ends with the first half of the blank line, so this search succeeds
        // for every line before headEnd.
        const std::size_t end = raw.find("\r\n", at);
        const std::string line = raw.substr(at, end - at);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::size_t value = colon + 1;
            while (value < line.size() && line[value] == ' ') ++value;
            // A header sent twice keeps its last value.
            answer.headers[lowerCase(line.substr(0, colon))] = line.substr(value);
        }
        at = end + 2;
    }
    // The body is whatever followed the head; Content-Length is not consulted.
    answer.body = raw.substr(headEnd + 4);
    return answer;
}

}  // namespace

std::string fontsJson(const PropTable& table) {
    std::string json = "[";
    for (int f = 0; f < kFontCount; ++f) {
        json += f > 0 ? ",{\"prop\":[" : "{\"prop\":[";
        for (int k = 0; k < kPropCount; ++k) json += (k > 0 ? "," : "") + std::to_string(table.font[f].prop[k]);
        json += "],\"unprop\":" + std::to_string(table.font[f].unprop) + "}";
    }
    return json + "]";
}

// The caller owns the descriptor. SOCK_CLOEXEC keeps a program started later from inheriting it
// and holding the connection open after close.
int connectTo(unsigned port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

HttpAnswer exchange(unsigned port, const std::string& raw, int timeoutMs) {
    const int socket = connectTo(port);
    if (socket < 0) return HttpAnswer{};
    std::size_t sent = 0;
    while (sent < raw.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the server has closed would end the test
        // process with SIGPIPE.
        const ssize_t part = send(socket, raw.data() + sent, raw.size() - sent, MSG_NOSIGNAL);
        if (part <= 0) break;  // the server may refuse before all of it arrived
        sent += static_cast<std::size_t>(part);
    }
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The time left is worked out anew each round, so timeoutMs bounds the whole reading and
        // not each wait. Sending is not counted.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd wait{socket, POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[65536];
        const ssize_t part = recv(socket, buffer, sizeof buffer, 0);
        if (part <= 0) break;
        received.append(buffer, static_cast<std::size_t>(part));
    }
    close(socket);
    return parseAnswer(received);
}

std::string rawRequest(const std::string& method, const std::string& target, const std::vector<std::string>& headers,
                       const std::string& body) {
    std::string raw = method + " " + target + " HTTP/1.1\r\n";
    for (const std::string& header : headers) raw += header + "\r\n";
    // A POST without a body still states a length of 0; a GET without one states none.
    if (!body.empty() || method == "POST") raw += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    raw += "Connection: close\r\n\r\n";
    return raw + body;
}

StudioProcess::StudioProcess(const std::string& folder, const std::string& shellPrefix, const std::string& options,
                             const std::string& programPrefix) {
    const std::string program = programCommand("GLYPHSTUDIO_PROGRAM", GLYPH_NATIVE_STUDIO);
    // The pid and the object's address keep apart the files of two objects that live at the same
    // time.
    errorsPath_ = std::filesystem::temp_directory_path() / ("glyphstudio-errors-" + std::to_string(getpid()) + "-" +
                                                            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    // exec replaces the shell, so child_ is the pid of the started command itself: kill, the exit
    // status and /proc then concern it and not a shell around it.
    const std::string command = shellPrefix + "exec " + programPrefix + program + " " + options + " < /dev/null 2> " + testsupport::quoted(errorsPath_);
    child_ = fork();
    if (child_ == 0) {
        dup2(pipeEnds[1], 1);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        // _exit skips the exit handlers and stdio buffers copied from the test process, which
        // would otherwise run or be flushed twice.
        if (chdir(folder.c_str()) != 0) _exit(127);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // While the parent held this end, a child that died early would not show as end of file, and
    // the loop below would wait out its full time.
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
    if (child_ < 0) return;
    // The first line: "Glyphstudio: http://127.0.0.1:PORT/?token=TOKEN".
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartSeconds);
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{output_, POLLIN, 0};
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) return;
        char c = 0;
        // Reading byte by byte leaves anything after the newline in the pipe. End of file returns
        // here too, with port_ still 0.
        if (read(output_, &c, 1) != 1) return;
        line += c;
    }
    line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    firstLine_ = line;
    const std::string prefix = "Glyphstudio: http://127.0.0.1:";
    const std::size_t tokenAt = line.find("/?token=");
    if (line.compare(0, prefix.size(), prefix) != 0 || tokenAt == std::string::npos) return;
    token_ = line.substr(tokenAt + 8);
    // atoi stops at the slash after the port. The port is set last, so started() implies a token
    // was read.
    port_ = static_cast<unsigned>(std::atoi(line.c_str() + prefix.size()));
}

StudioProcess::~StudioProcess() {
    // Waiting 0 seconds polls once, which reaps a child that has already ended; only one still
    // running is killed.
    if (child_ > 0 && exitStatus_ < 0 && waitForExit(0) < 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
    std::filesystem::remove(errorsPath_);
}

HttpAnswer StudioProcess::request(const std::string& method, const std::string& target, const std::string& body) const {
    return exchange(port_, rawRequest(method, target, {"Host: " + host(), "X-Glyphstudio-Token: " + token_}, body));
}

int StudioProcess::waitForExit(int seconds) {
    if (exitStatus_ >= 0 || child_ <= 0) return exitStatus_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        int status = 0;
        if (waitpid(child_, &status, WNOHANG) == child_) {
            // A signal is reported as shells do it: SIGKILL, number 9, gives 137.
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitStatus_;
        }
        // The deadline is checked after waitpid, so even 0 seconds looks once.
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int StudioProcess::quit() {
    const HttpAnswer answer = request("POST", "/api/quit", "{}");
    // Here -1 means the request was not accepted; the child may still run and is left to the
    // destructor.
    if (answer.status != 200) return -1;
    return waitForExit(30);
}

std::string StudioProcess::errors() const {
    return std::filesystem::exists(errorsPath_) ? readFile(errorsPath_) : std::string();
}

}  // namespace testsupport

namespace testsupport {

double StudioProcess::cpuSeconds() const {
    const std::string stat = readFile("/proc/" + std::to_string(child_) + "/stat");
    // The fields after the command's name, which ends at the last ')'.
    std::size_t at = stat.rfind(')');
    if (at == std::string::npos) return -1;
    std::vector<std::string> fields;
    std::string field;
    // Counting starts behind the name because the name may hold spaces. The first field collected
    // is number 3 of the line, so number 14 lands at index 11 and number 15 at index 12.
    for (++at; at < stat.size(); ++at) {
        if (stat[at] == ' ') {
            if (!field.empty()) fields.push_back(field);
            field.clear();
        } else {
            field += stat[at];
        }
    }
    // utime and stime are fields 14 and 15 of the whole line.
    if (fields.size() < 13) return -1;
    // Both values are clock ticks: 150 and 50 at 100 ticks a second make 2.0 seconds.
    return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace testsupport
