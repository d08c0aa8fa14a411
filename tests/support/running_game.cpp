/*
 * Runs a substitute game as a child process, with a named pipe for its input and a plain file for
 * its output. The constructor starts the child, tableNow sends one line and polls the output file
 * for a new table line, and stop or the destructor ends the child. linesSeen_ carries the reading
 * position from one call to the next, so an answer is not returned twice.
 */
#include "running_game.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>
#include <vector>

#include "table_samples.h"

namespace testsupport {

namespace {

// The lines of the game's output so far, without their line ends.
std::vector<std::string> outputLines(const std::filesystem::path& folder) {
    std::vector<std::string> lines;
    std::string text;
    // The shell may not have created the output file yet, which counts as no lines so far.
    try {
        text = readFile(folder / ".game-output");
    } catch (const std::runtime_error&) {
        return lines;
    }
    std::size_t start = 0;
    // A line without its newline is left out, so one the game is still writing waits for the next
    // poll.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

RunningGame::RunningGame(const ScratchDir& folder, const std::string& command)
    : folder_(folder.path()), pid_(-1), input_(-1), linesSeen_(0) {
    std::signal(SIGPIPE, SIG_IGN);  // a game that died shows as a missing answer
    const std::string fifo = (folder_ / ".game-input").string();
    unlink(fifo.c_str());  // an earlier game's, like its output
    unlink((folder_ / ".game-output").c_str());
    if (mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("cannot make " + fifo);
    // exec puts the command in the shell's place, so that pid_ is the game's own process when it
    // is signalled or waited for.
    const std::string shell = "cd '" + folder_.string() + "' && exec " + command +
                              " < .game-input > .game-output 2> .game-errors";
    pid_ = fork();
    if (pid_ == 0) {
        execl("/bin/sh", "sh", "-c", shell.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    input_ = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);  // waits for the game's shell to open it
}

RunningGame::~RunningGame() {
    if (pid_ > 0) {
        if (input_ >= 0) close(input_);
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::string RunningGame::tableNow(std::string* protection) {
    if (input_ < 0 || write(input_, "\n", 1) != 1) return "";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<std::string> lines = outputLines(folder_);
        for (; linesSeen_ < lines.size(); ++linesSeen_) {
            const std::string& line = lines[linesSeen_];
            // Two hexadecimal digits per byte put the blank of a table line at 2 * 1158 = 2316.
            const std::size_t blank = line.find(' ');
            if (blank != 2 * kPropTableBytes) continue;  // not a table line (a loader's message)
            // The return below skips the loop's increment, so the line is counted here.
            ++linesSeen_;
            if (protection != nullptr) *protection = line.substr(blank + 1);
            return line.substr(0, blank);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
}

int RunningGame::stop() {
    if (input_ >= 0) close(input_);
    input_ = -1;
    int status = 0;
    for (int waited = 0; waited < 2000; ++waited) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is reaped, so the destructor must not signal a pid that may belong to
            // another process by then.
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;  // still running after 20 s: the destructor kills it
}

std::string hexOfTable(const PropTable& table) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char byte : testsamples::blockBytes(table)) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

}  // namespace testsupport
