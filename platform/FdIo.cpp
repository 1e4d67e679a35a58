/*
 * Both loops move on by what each call transferred and repeat a call that a signal interrupted.
 */
#include "platform/FdIo.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

bool writeAll(int fd, const void* data, std::size_t count) {
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t n = ::write(fd, p, count);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes 0 bytes fails too, since repeating it could loop forever.
        if (n <= 0) return false;
        p += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

ssize_t readUpTo(int fd, void* data, std::size_t count) {
    char* p = static_cast<char*>(data);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, p + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        // End of file is no failure: the shorter count is returned.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

} // namespace platform
