#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

#include "browser_opening.h"
#include "opener_page.h"

extern char** environ;

bool openFileInBrowser(const std::string& path) {
    // Nobody waits for the opener: the system reaps it.
    signal(SIGCHLD, SIG_IGN);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    // Its chatter (without a desktop it has much to say) stays off our
    // output, whose first line scripts read, and off our errors.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::string program = "xdg-open";
    std::string argument = fileAddressOf(path);
    char* arguments[] = {&program[0], &argument[0], nullptr};
    pid_t child = 0;
    const int started = posix_spawnp(&child, "xdg-open", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0;
}
