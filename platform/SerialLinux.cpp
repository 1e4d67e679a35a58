/*
 * Sets and reads a line's rate as a plain number through the kernel's termios2 calls and switches
 * RS-485 mode, on a descriptor that stays the caller's.
 */
#include "platform/SerialLinux.h"

#include <asm/termbits.h>
#include <cerrno>
#include <linux/serial.h>
#include <sys/ioctl.h>

namespace platform::seriallinux {

int setExactSpeed(int fd, int32_t speed) {
    struct termios2 t {};
    if (::ioctl(fd, TCGETS2, &t) != 0) return errno;
    // BOTHER tells the kernel to take the rate from c_ispeed and c_ospeed. The input direction has
    // its own code field, IBSHIFT bits higher, so both are cleared first.
    t.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = static_cast<speed_t>(speed);
    t.c_ospeed = static_cast<speed_t>(speed);
    if (::ioctl(fd, TCSETS2, &t) != 0) return errno;
    return 0;
}

int32_t readSpeed(int fd) {
    struct termios2 t {};
    if (::ioctl(fd, TCGETS2, &t) != 0) return -1;
    return static_cast<int32_t>(t.c_ospeed);
}

int setRs485(int fd, bool on) {
    struct serial_rs485 rs {};
    if (on) rs.flags = SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND | SER_RS485_RX_DURING_TX;
    if (::ioctl(fd, TIOCSRS485, &rs) != 0) return errno;
    return 0;
}

} // namespace platform::seriallinux
