/*
 * Fills the buffer from /dev/urandom, looping because one read may give fewer bytes than asked.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "system_random.h"

bool systemRandomBytes(unsigned char* bytes, std::size_t count) {
    const int descriptor = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    std::size_t got = 0;
    while (got < count) {
        const ssize_t part = read(descriptor, bytes + got, count - got);
        // An interrupted read is tried again; another error or end of file leaves got short of
        // count.
        if (part < 0 && errno == EINTR) continue;
        if (part <= 0) break;
        got += static_cast<std::size_t>(part);
    }
    close(descriptor);
    return got == count;
}
