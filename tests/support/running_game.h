// A substitute game kept running while a test watches its memory: it prints
// its table for each line the test sends it.
#pragma once
#include <string>
#include <sys/types.h>

#include "prop_table.h"
#include "scratch.h"

namespace testsupport {

class RunningGame {
public:
    // Starts command (a shell command) in folder, its input a pipe the test writes.
    RunningGame(const ScratchDir& folder, const std::string& command);
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // The table bytes as the game's memory holds them now, in hexadecimal,
    // and the protection of their page, as the game printed them; empty
    // when the game gave no answer within 20 s.
    std::string tableNow(std::string* protection = nullptr);

    // Ends the game's input and waits for it; its exit status.
    int stop();

    pid_t pid() const { return pid_; }

private:
    std::filesystem::path folder_;
    pid_t pid_;
    int input_;
    std::size_t linesSeen_;
};

// The table's block bytes in upper-case hexadecimal, as the games print them.
std::string hexOfTable(const PropTable& table);

}  // namespace testsupport
