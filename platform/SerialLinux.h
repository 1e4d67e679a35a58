// Linux serial calls that need the kernel's own termios header, which cannot share a file with
// <termios.h>. Private to the serial port.
#pragma once

#include <cstdint>

namespace platform::seriallinux {

// Sets both directions to any rate in bits per second; 0 or errno.
int setExactSpeed(int fd, int32_t speed);
// The output rate the device holds in bits per second; -1 when it cannot be read.
int32_t readSpeed(int fd);
// Switches RS-485 half duplex on or off (RTS raised while sending, receiving meanwhile);
// 0 or errno (ENOTTY for a device without RS-485).
int setRs485(int fd, bool on);

} // namespace platform::seriallinux
