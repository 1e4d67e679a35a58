/*
 * Opens a serial device non-blocking and exclusively, sets its line through termios and moves
 * bytes with write, read and poll. configure builds the wanted settings, sets them, then reads the
 * device's state back and judges by that, leaving the result in applied_. Opening, settings, purge
 * and modem-line calls report through fail, which fills the last error. The transfers use only the
 * descriptor and return their outcome as a SerialIo, and their waits are bounded by a steady-clock
 * deadline.
 */
#include "platform/SerialPort.h"

#include "platform/CodePage.h"
#include "platform/SerialLinux.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// On Linux termios names a rate by a code that is not the number itself, so the table is searched
// both ways, by speedCode and by rateOfCode.
struct SpeedCode {
    int32_t rate;
    speed_t code;
};

constexpr SpeedCode kSpeedCodes[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

// The code of a standard rate; B0 when the rate has none and must be set exactly.
speed_t speedCode(int32_t rate) {
    for (const SpeedCode& s : kSpeedCodes)
        if (s.rate == rate) return s.code;
    return B0;
}

// Used when the kernel's plain number cannot be read. The -1 for an unlisted code never equals a
// wanted speed, because configure refuses speeds of 0 and below.
int32_t rateOfCode(speed_t code) {
    for (const SpeedCode& s : kSpeedCodes)
        if (s.code == code) return s.rate;
    return -1;
}

// configure lets only 5 to 8 through, so the default case stands for 8.
tcflag_t sizeFlag(int dataBits) {
    switch (dataBits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

int dataBitsOf(tcflag_t cflag) {
    // CSIZE is a field of several bits and not a set of flags, so it is masked and compared whole.
    switch (cflag & CSIZE) {
    case CS5:
        return 5;
    case CS6:
        return 6;
    case CS7:
        return 7;
    default:
        return 8;
    }
}

void applyParity(termios& t, SerialParity parity) {
    // All three bits go first, or an earlier mode would show through: going from Mark to Even with
    // CMSPAR and PARODD left on would stay Mark.
    t.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD | CMSPAR);
    switch (parity) {
    case SerialParity::None:
        break;
    case SerialParity::Odd:
        t.c_cflag |= PARENB | PARODD;
        break;
    case SerialParity::Even:
        t.c_cflag |= PARENB;
        break;
    // With CMSPAR the parity bit is fixed: PARODD makes it 1 (mark), without it 0 (space).
    case SerialParity::Mark:
        t.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case SerialParity::Space:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    }
}

SerialParity parityOf(tcflag_t cflag) {
    // PARENB is looked at first because the other two bits mean nothing without it.
    if (!(cflag & PARENB)) return SerialParity::None;
    const bool odd = (cflag & PARODD) != 0;
    if (cflag & CMSPAR) return odd ? SerialParity::Mark : SerialParity::Space;
    return odd ? SerialParity::Odd : SerialParity::Even;
}

// Tests the flags that would change bytes, hold them back until a line is complete or turn them
// into signals. VMIN and VTIME must both be 0, since readAvailable counts on reads that return at
// once.
bool isRaw(const termios& t) {
    return (t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) == 0 && (t.c_oflag & OPOST) == 0 &&
           (t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP)) == 0 && t.c_cc[VMIN] == 0 && t.c_cc[VTIME] == 0;
}

int msLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    // Not below 0, because poll takes a negative time as a wait without end; less than a whole
    // millisecond left also gives 0. The upper limit keeps the cast in range: a deadline 90
    // seconds away gives 60000.
    return left <= 0 ? 0 : static_cast<int>(left > 60000 ? 60000 : left);
}

SerialIo ioResult(SerialIo::Status status, std::size_t count, int err = 0) {
    SerialIo io;
    io.status = status;
    io.count = count;
    io.err = err;
    return io;
}

} // namespace

SerialPort::~SerialPort() {
    close();
}

// The source is left with -1, so its destructor closes nothing and one object owns the descriptor.
SerialPort::SerialPort(SerialPort&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), applied_(other.applied_),
      lastError_(std::move(other.lastError_)), lastErrno_(other.lastErrno_) {}

SerialPort& SerialPort::operator=(SerialPort&& other) noexcept {
    if (this != &other) {
        // The port held so far must be closed before its descriptor is overwritten, or it would
        // leak. The test above keeps a self-move from closing the port.
        close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        applied_ = other.applied_;
        lastError_ = std::move(other.lastError_);
        lastErrno_ = other.lastErrno_;
    }
    return *this;
}

// Returns false so that callers can return its result directly. An err of 0 leaves out the
// system's text, as when the set call succeeded but the read-back shows something else.
bool SerialPort::fail(const std::string& what, int err) {
    lastErrno_ = err;
    lastError_ = what;
    if (err != 0) lastError_ += std::string(": ") + std::strerror(err);
    return false;
}

bool SerialPort::open(const std::string& devicePath) {
    if (isOpen()) return fail(path_ + " is already open", EBUSY);
    // O_NOCTTY keeps the device from becoming the process's controlling terminal. O_NONBLOCK also
    // lets the open return without waiting for a carrier signal.
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(devicePath, errno);
    fd_ = fd;
    path_ = devicePath;
    // This is also the test for a serial device: an ordinary file opens well but answers ENOTTY
    // here. errno is saved first because close may change it.
    if (::ioctl(fd_, TIOCEXCL) != 0) {
        const int err = errno;
        close();
        return fail(devicePath + (err == ENOTTY ? " is not a serial device" : ""), err);
    }
    lastError_.clear();
    lastErrno_ = 0;
    return true;
}

bool SerialPort::open(const std::string& devicePath, const SerialSettings& settings) {
    if (!open(devicePath)) return false;
    if (!configure(settings)) {
        // Keep the reason configure gave; close() does not touch it.
        close();
        return false;
    }
    return true;
}

bool SerialPort::configure(const SerialSettings& s) {
    if (!isOpen()) return fail("the serial port is not open", EBADF);
    if (s.dataBits < 5 || s.dataBits > 8)
        return fail(toDecimal(s.dataBits) + " data bits: a serial port here takes 5 to 8 data bits", EINVAL);
    if (s.stopBits == SerialStopBits::OneAndHalf)
        return fail("1.5 stop bits: a serial port here takes 1 or 2 stop bits", EINVAL);
    if (s.speed <= 0) return fail("speed " + toDecimal(s.speed) + " is not a serial speed", EINVAL);

    termios t{};
    if (::tcgetattr(fd_, &t) != 0) return fail(path_ + ": line settings cannot be read", errno);
    ::cfmakeraw(&t);
    // CLOCAL ignores the carrier line, so a cable without it works too; CREAD turns the receiver
    // on.
    t.c_cflag |= CLOCAL | CREAD;
    // cfmakeraw sets 8 data bits without parity, so the character frame has to be set after it.
    t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | sizeFlag(s.dataBits);
    applyParity(t, s.parity);
    // Whoever used the port before may have left these on, and with IXON the bytes 0x11 and 0x13
    // would vanish from the received data.
    t.c_iflag &= ~static_cast<tcflag_t>(INPCK | IXON | IXOFF | IXANY);
    if (s.parityCheck && s.parity != SerialParity::None) t.c_iflag |= INPCK;
    if (s.stopBits == SerialStopBits::Two)
        t.c_cflag |= CSTOPB;
    else
        t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
    t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    if (s.flow == SerialFlowControl::RtsCts) t.c_cflag |= CRTSCTS;
    if (s.flow == SerialFlowControl::XonXoff) {
        t.c_iflag |= IXON | IXOFF;
        t.c_cc[VSTART] = 0x11;
        t.c_cc[VSTOP] = 0x13;
    }
    // Set after cfmakeraw, which asks for at least one byte per read.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    // A rate such as 250000 has no code and gives B0, which termios would take as an order to hang
    // up. B38400 fills the place until the exact rate is set below.
    const speed_t code = speedCode(s.speed);
    ::cfsetispeed(&t, code == B0 ? B38400 : code);
    ::cfsetospeed(&t, code == B0 ? B38400 : code);

    // A device answers EINVAL when it keeps none of what changed (a pseudo-terminal asked only for
    // parity), so the answer alone does not decide: what the device holds afterwards does.
    int setErr = ::tcsetattr(fd_, TCSANOW, &t) == 0 ? 0 : errno;
    // Comes after tcsetattr because setExactSpeed reads the current settings and changes only the
    // rate, so the frame just set is kept.
    if (setErr == 0 && code == B0) setErr = seriallinux::setExactSpeed(fd_, s.speed);

    termios held{};
    if (::tcgetattr(fd_, &held) != 0) return fail(path_ + ": line settings cannot be read back", errno);
    // The kernel's number is asked first, since a speed code cannot express an exact rate.
    int32_t heldSpeed = seriallinux::readSpeed(fd_);
    if (heldSpeed < 0) heldSpeed = rateOfCode(::cfgetospeed(&held));
    // The comparison is exact, so a rate the driver reports even slightly rounded is refused.
    // setErr may be 0 here.
    if (heldSpeed != s.speed)
        return fail(path_ + ": the device does not take the speed " + toDecimal(s.speed), setErr);
    if (dataBitsOf(held.c_cflag) != s.dataBits)
        return fail(path_ + ": the device does not take " + toDecimal(s.dataBits) + " data bits", setErr);
    if (!isRaw(held)) return fail(path_ + ": the device does not take raw mode", setErr);

    // applied_ is written only after the checks, so a refusal above leaves the earlier values in
    // it although the line itself may have changed.
    applied_.speed = heldSpeed;
    applied_.dataBits = dataBitsOf(held.c_cflag);
    applied_.parity = parityOf(held.c_cflag);
    applied_.stopBits = (held.c_cflag & CSTOPB) ? SerialStopBits::Two : SerialStopBits::One;
    applied_.flow = (held.c_cflag & CRTSCTS) ? SerialFlowControl::RtsCts
                    : (held.c_iflag & IXON)  ? SerialFlowControl::XonXoff
                                             : SerialFlowControl::None;
    applied_.rs485 = false;
    if (s.rs485) {
        // ENOTTY means a device without RS-485: configure still succeeds, and applied_.rs485 stays
        // false to show it. Any other error fails the call.
        const int err = seriallinux::setRs485(fd_, true);
        if (err == 0)
            applied_.rs485 = true;
        else if (err != ENOTTY)
            return fail(path_ + ": RS-485 mode is refused", err);
    }
    return true;
}

// May be called repeatedly. The path, the applied settings and the last error are kept, so they
// can still be asked for afterwards.
void SerialPort::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool SerialPort::setDtr(bool on) {
    int bits = TIOCM_DTR;
    // TIOCMBIS and TIOCMBIC touch only the bits given, so RTS keeps its state. On a closed port
    // the descriptor is -1 and the call fails with EBADF.
    if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) != 0) return fail(path_ + ": DTR", errno);
    return true;
}

bool SerialPort::setRts(bool on) {
    int bits = TIOCM_RTS;
    if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) != 0) return fail(path_ + ": RTS", errno);
    return true;
}

bool SerialPort::purge(Purge which) {
    const int queue = which == Purge::Input ? TCIFLUSH : which == Purge::Output ? TCOFLUSH : TCIOFLUSH;
    if (::tcflush(fd_, queue) != 0) return fail(path_ + ": purge", errno);
    return true;
}

// The bound is on standing still and not on the whole transfer: 10000 bytes at 9600 bits per
// second take about 10 seconds and still succeed with a stall of 2 seconds. Ok means that the
// driver has taken the bytes, not that they have left the line.
SerialIo SerialPort::writeAll(const void* data, std::size_t count, std::chrono::milliseconds stall) {
    if (fd_ < 0) return ioResult(SerialIo::Status::Failed, 0, EBADF);
    const char* p = static_cast<const char*>(data);
    std::size_t done = 0;
    auto deadline = std::chrono::steady_clock::now() + stall;
    while (done < count) {
        const ssize_t n = ::write(fd_, p + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            // Progress restarts the clock.
            deadline = std::chrono::steady_clock::now() + stall;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Linux answers EIO on a terminal that was hung up, so it counts as closed and not as a
        // failure.
        if (n < 0 && errno == EIO) return ioResult(SerialIo::Status::Closed, done, EIO);
        if (n < 0 && errno != EAGAIN) return ioResult(SerialIo::Status::Failed, done, errno);
        pollfd pfd{fd_, POLLOUT, 0};
        const int left = msLeft(deadline);
        // Tested after a write was tried, so even a stall of 0 sends what the driver takes at
        // once.
        if (left == 0) return ioResult(SerialIo::Status::TimedOut, done);
        const int r = ::poll(&pfd, 1, left);
        if (r < 0 && errno != EINTR) return ioResult(SerialIo::Status::Failed, done, errno);
        // When POLLOUT is set as well, the loop goes back to write, whose own result then decides.
        if (r > 0 && (pfd.revents & (POLLHUP | POLLERR)) && !(pfd.revents & POLLOUT))
            return ioResult(SerialIo::Status::Closed, done, EIO);
    }
    return ioResult(SerialIo::Status::Ok, done);
}

SerialIo SerialPort::readAvailable(void* buffer, std::size_t capacity) {
    if (fd_ < 0) return ioResult(SerialIo::Status::Failed, 0, EBADF);
    for (;;) {
        // One successful read ends the call, so more may be waiting when the buffer comes back
        // full.
        const ssize_t n = ::read(fd_, buffer, capacity);
        if (n > 0) return ioResult(SerialIo::Status::Ok, static_cast<std::size_t>(n));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return ioResult(SerialIo::Status::Ok, 0);
        if (n < 0 && errno == EIO) return ioResult(SerialIo::Status::Closed, 0, EIO);
        if (n < 0) return ioResult(SerialIo::Status::Failed, 0, errno);
        // With reads that return at once, 0 means either "nothing yet" or a hang-up; only the
        // hang-up is flagged by poll.
        pollfd pfd{fd_, POLLIN, 0};
        if (::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR)))
            return ioResult(SerialIo::Status::Closed, 0, EIO);
        return ioResult(SerialIo::Status::Ok, 0);
    }
}

SerialIo SerialPort::read(void* buffer, std::size_t capacity, std::chrono::milliseconds timeout) {
    if (fd_ < 0) return ioResult(SerialIo::Status::Failed, 0, EBADF);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pollfd pfd{fd_, POLLIN, 0};
        // The deadline is fixed at the start, so signals that interrupt the wait do not lengthen
        // it. A timeout of 0 still looks once.
        const int r = ::poll(&pfd, 1, msLeft(deadline));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return ioResult(SerialIo::Status::Failed, 0, errno);
        if (r == 0) return ioResult(SerialIo::Status::TimedOut, 0);
        // poll also wakes for a hang-up or an error; readAvailable tells these apart from data.
        SerialIo io = readAvailable(buffer, capacity);
        if (!io.ok() || io.count > 0) return io;
        // Woken without any bytes: wait on for what is left of the time.
        if (msLeft(deadline) == 0) return ioResult(SerialIo::Status::TimedOut, 0);
    }
}

std::string describeSerialIo(const SerialIo& io) {
    switch (io.status) {
    case SerialIo::Status::Ok:
        return "done";
    case SerialIo::Status::TimedOut:
        return "timed out";
    case SerialIo::Status::Closed:
        return "the line was closed by the other end";
    case SerialIo::Status::Failed:
        return std::strerror(io.err);
    }
    // Reached only with a value outside the enum, since each status returns above.
    return std::string();
}

} // namespace platform
