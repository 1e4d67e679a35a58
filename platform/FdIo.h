// Whole writes and reads on a file descriptor, going on after short transfers and interrupts.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace platform {

// Writes all count bytes; false on a failure.
bool writeAll(int fd, const void* data, std::size_t count);
// Reads until count bytes or the end of the file; the number read, -1 on a failure.
ssize_t readUpTo(int fd, void* data, std::size_t count);

} // namespace platform
