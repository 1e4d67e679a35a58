/*
 * Drives SerialPort against a pseudo-terminal: the port opens the slave end, and the tests act as
 * the device on the master end. They cover bytes in both directions, settings asked for compared
 * with those the device really took, refused opens, and how reads and writes end when nothing
 * arrives, nobody takes the data or the other end hangs up. The outcome of a transfer is read from
 * the status and count of the returned SerialIo, and the reason for a failed open from lastError.
 */
#include "platform/SerialPort.h"

#include "fakes/PseudoTerminal.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using namespace std::chrono_literals;
using testsupport::PseudoTerminal;

namespace {

// Everything the master side can read within `wait`, stopping once `expected` bytes are in.
std::string readMaster(int fd, std::size_t expected, std::chrono::milliseconds wait = 2000ms) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Polls in steps of 10 ms so that the deadline is looked at regularly. On a timeout the bytes
    // received so far are returned, so callers compare the content to notice a short result.
    while (got.size() < expected && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

std::string allByteValues() {
    std::string s;
    for (int i = 0; i < 256; ++i)
        s.push_back(static_cast<char>(i));
    return s;
}

class SerialPortOnPty : public ::testing::Test {
  protected:
    // Declared before the port, so it is destroyed after it: the port closes while its other end
    // still exists.
    PseudoTerminal pty;
    SerialPort port;
};

} // namespace

TEST_F(SerialPortOnPty, EveryByteValuePassesUnchangedBothWays) {
    ASSERT_TRUE(port.open(pty.slavePath(), SerialSettings{})) << port.lastError();
    // A terminal normally changes or swallows some bytes, such as CR, LF, Ctrl-C and the XON/XOFF
    // characters. All 256 values appear twice around an extra CR LF CR, 515 bytes in total, so any
    // such handling left on shows as a difference.
    const std::string bytes = allByteValues() + "\r\n\r" + allByteValues();
    EXPECT_TRUE(port.writeAll(bytes.data(), bytes.size(), 1000ms).ok());
    EXPECT_EQ(readMaster(pty.masterFd(), bytes.size()), bytes);

    ASSERT_EQ(::write(pty.masterFd(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    std::string got;
    char buf[300];
    // The buffer takes 300 of the 515 bytes, so at least two reads are needed, and a read may
    // return fewer bytes than asked for.
    while (got.size() < bytes.size()) {
        const SerialIo io = port.read(buf, sizeof buf, 1000ms);
        ASSERT_TRUE(io.ok()) << describeSerialIo(io);
        got.append(buf, io.count);
    }
    EXPECT_EQ(got, bytes);
}

// 128000 and 256000 have no ready-made constant in Linux termios, unlike the others, so they show
// that a speed is set by its number and not rounded to a neighbour. The port is a new object in
// each round because an open one refuses a second open.
TEST_F(SerialPortOnPty, SpeedsOfTheLinkTableAreHeldExactly) {
    for (int32_t speed : {4800, 9600, 19200, 38400, 57600, 115200, 128000, 230400, 256000, 460800, 921600}) {
        SerialSettings s;
        s.speed = speed;
        SerialPort p;
        ASSERT_TRUE(p.open(pty.slavePath(), s)) << speed << ": " << p.lastError();
        EXPECT_EQ(p.applied().speed, speed);
    }
}

TEST_F(SerialPortOnPty, ParityThePseudoTerminalCannotHoldDoesNotFailTheOpen) {
    for (SerialParity parity : {SerialParity::None, SerialParity::Odd, SerialParity::Even, SerialParity::Mark,
                                SerialParity::Space}) {
        SerialSettings s;
        s.parity = parity;
        s.speed = 9600;
        SerialPort p;
        ASSERT_TRUE(p.open(pty.slavePath(), s)) << static_cast<int>(parity) << ": " << p.lastError();
        // applied() has to tell what the device holds after the settings were made, not repeat the
        // request, so None is expected even where Odd or Mark was asked for.
        EXPECT_EQ(p.applied().parity, SerialParity::None) << "a pseudo-terminal keeps no parity";
        EXPECT_EQ(p.applied().dataBits, 8);
        // Asking again on the open port (only the parity changes) is accepted the same way.
        EXPECT_TRUE(p.configure(s)) << p.lastError();
    }
}

TEST_F(SerialPortOnPty, ParityCheckingIsOnOnlyWhenAskedWithParity) {
    struct Case {
        SerialParity parity;
        bool check;
        bool inpck;
    };
    // INPCK makes the driver check incoming parity. It needs both a parity and the wish to check:
    // Even with checking sets it, Even without checking and None with checking leave it clear. The
    // flag is read from the port's own descriptor, not from applied().
    for (const Case& c : {Case{SerialParity::Even, true, true}, Case{SerialParity::Even, false, false},
                          Case{SerialParity::None, true, false}}) {
        SerialSettings s;
        s.speed = 9600;
        s.parity = c.parity;
        s.parityCheck = c.check;
        SerialPort p;
        ASSERT_TRUE(p.open(pty.slavePath(), s)) << p.lastError();
        termios t{};
        ASSERT_EQ(::tcgetattr(p.fd(), &t), 0);
        EXPECT_EQ((t.c_iflag & INPCK) != 0, c.inpck) << static_cast<int>(c.parity) << " " << c.check;
    }
}

TEST_F(SerialPortOnPty, StopBitsAndFlowControlAreSetAsAsked) {
    struct Case {
        SerialStopBits stop;
        SerialFlowControl flow;
    };
    for (const Case& c : {Case{SerialStopBits::One, SerialFlowControl::None},
                          Case{SerialStopBits::Two, SerialFlowControl::RtsCts},
                          Case{SerialStopBits::One, SerialFlowControl::XonXoff}}) {
        SerialSettings s;
        s.stopBits = c.stop;
        s.flow = c.flow;
        SerialPort p;
        ASSERT_TRUE(p.open(pty.slavePath(), s)) << p.lastError();
        EXPECT_EQ(p.applied().stopBits, c.stop);
        EXPECT_EQ(p.applied().flow, c.flow);
    }
}

TEST_F(SerialPortOnPty, SettingsNoPortCanTakeAreRefusedClearlyAndLeaveItClosed) {
    struct Case {
        int dataBits;
        SerialStopBits stop;
        const char* message;
    };
    // The texts are parts of the expected message, so wording around them may change. Unsupported
    // stop bits and data bits outside 5 to 8 are named as such, while 7 data bits are a valid wish
    // that this device fails to hold.
    const Case cases[] = {
        {4, SerialStopBits::One, "4 data bits: a serial port here takes 5 to 8 data bits"},
        {9, SerialStopBits::One, "9 data bits"},
        {8, SerialStopBits::OneAndHalf, "1.5 stop bits: a serial port here takes 1 or 2 stop bits"},
        // The pseudo-terminal holds 8 data bits only; a port that cannot hold what was asked for
        // the character size must not pretend it does.
        {7, SerialStopBits::One, "does not take 7 data bits"},
    };
    for (const Case& c : cases) {
        SerialSettings s;
        s.dataBits = c.dataBits;
        s.stopBits = c.stop;
        // The same object is used in every round. If a refused open left it open, the next round
        // would fail with a different message.
        EXPECT_FALSE(port.open(pty.slavePath(), s));
        EXPECT_NE(port.lastError().find(c.message), std::string::npos) << port.lastError();
        EXPECT_FALSE(port.isOpen());
    }
}

TEST(SerialPort, OpenFailuresNameTheDeviceAndTheReason) {
    SerialPort port;
    EXPECT_FALSE(port.open("/dev/no-such-serial-device", SerialSettings{}));
    EXPECT_EQ(port.lastErrno(), ENOENT);
    EXPECT_NE(port.lastError().find("/dev/no-such-serial-device"), std::string::npos);

    testsupport::TempDir dir;
    testsupport::writeFile(dir / "plain", "x");
    // A regular file exists and can be opened, so this failure comes from it not being a terminal,
    // unlike the missing path above. It also shows that the object can be tried again after a
    // failed open.
    EXPECT_FALSE(port.open((dir / "plain").string(), SerialSettings{}));
    EXPECT_NE(port.lastError().find("is not a serial device"), std::string::npos) << port.lastError();
    EXPECT_FALSE(port.isOpen());
}

TEST_F(SerialPortOnPty, SecondOpenOfTheSameObjectIsRefused) {
    ASSERT_TRUE(port.open(pty.slavePath(), SerialSettings{}));
    EXPECT_FALSE(port.open(pty.slavePath(), SerialSettings{}));
    EXPECT_NE(port.lastError().find("already open"), std::string::npos);
    // The refusal must concern the second call only; the connection made by the first one stays
    // up.
    EXPECT_TRUE(port.isOpen());
}

TEST_F(SerialPortOnPty, ModemLinesAndRs485AreOptionalOnADeviceWithoutThem) {
    SerialSettings s;
    s.rs485 = true;
    ASSERT_TRUE(port.open(pty.slavePath(), s)) << port.lastError();
    // RS-485 mode was asked for but is reported as not applied, and the open succeeds all the
    // same.
    EXPECT_FALSE(port.applied().rs485);
    // A pseudo-terminal has no modem lines: the calls fail, the port stays usable.
    port.setDtr(true);
    port.setRts(false);
    EXPECT_TRUE(port.writeAll("ok", 2, 500ms).ok());
    EXPECT_EQ(readMaster(pty.masterFd(), 2), "ok");
}

TEST_F(SerialPortOnPty, PurgeDropsWhatWaitsUnread) {
    ASSERT_TRUE(port.open(pty.slavePath(), SerialSettings{}));
    ASSERT_EQ(::write(pty.masterFd(), "stale", 5), 5);
    char buf[16];
    // Waits for the first of the five bytes and leaves four for the purge. Without this wait the
    // purge could run before the data arrived and prove nothing.
    ASSERT_EQ(port.read(buf, 1, 1000ms).count, 1u); // the bytes have reached the port
    EXPECT_TRUE(port.purge(SerialPort::Purge::Input));
    const SerialIo io = port.readAvailable(buf, sizeof buf);
    EXPECT_TRUE(io.ok());
    EXPECT_EQ(io.count, 0u);
}

TEST_F(SerialPortOnPty, ReadWithNothingToReadTimesOut) {
    ASSERT_TRUE(port.open(pty.slavePath(), SerialSettings{}));
    char buf[16];
    // The two calls treat silence differently: read waits for its time and reports TimedOut, while
    // readAvailable returns at once and counts zero bytes as success.
    EXPECT_EQ(port.read(buf, sizeof buf, 30ms).status, SerialIo::Status::TimedOut);
    const SerialIo now = port.readAvailable(buf, sizeof buf);
    EXPECT_TRUE(now.ok());
    EXPECT_EQ(now.count, 0u);
}

TEST_F(SerialPortOnPty, LargeWriteGoesOutWhileTheOtherSideReads) {
    ASSERT_TRUE(port.open(pty.slavePath(), SerialSettings{}));
    std::string bytes;
    // Steps of 7 run through all 256 byte values before repeating, so lost or swapped pieces show
    // up in the comparison.
    for (int i = 0; i < 300000; ++i)
        bytes.push_back(static_cast<char>(i * 7));
    std::string got;
    // The data is far larger than a pseudo-terminal buffers, so someone must read while writeAll
    // runs. The result may be looked at only after join, since the thread writes to it until then.
    std::thread reader([&] { got = readMaster(pty.masterFd(), bytes.size(), 10000ms); });
    const SerialIo io = port.writeAll(bytes.data(), bytes.size(), 2000ms);
    reader.join();
    EXPECT_TRUE(io.ok()) << describeSerialIo(io);
    EXPECT_EQ(io.count, bytes.size());
    EXPECT_EQ(got, bytes);
}

TEST_F(SerialPortOnPty, WriteThatNobodyTakesEndsAfterTheStallBound) {
    ASSERT_TRUE(port.open(pty.slavePath(), SerialSettings{}));
    // 4 MiB is more than the pseudo-terminal takes without a reader. Some bytes go into its buffer
    // and then nothing moves, so the count must lie between zero and the full size and tell the
    // caller how far the write came.
    const std::string bytes(4 * 1024 * 1024, 'x');
    const SerialIo io = port.writeAll(bytes.data(), bytes.size(), 50ms);
    EXPECT_EQ(io.status, SerialIo::Status::TimedOut);
    EXPECT_GT(io.count, 0u);
    EXPECT_LT(io.count, bytes.size());
}

TEST_F(SerialPortOnPty, HangUpOfTheOtherEndIsReportedNotWaitedOn) {
    ASSERT_TRUE(port.open(pty.slavePath(), SerialSettings{}));
    pty.closeMaster();
    char buf[16];
    EXPECT_EQ(port.read(buf, sizeof buf, 5000ms).status, SerialIo::Status::Closed);
    // An empty line and a closed one must stay distinguishable: here readAvailable reports Closed,
    // not success with zero bytes.
    EXPECT_EQ(port.readAvailable(buf, sizeof buf).status, SerialIo::Status::Closed);
    const SerialIo w = port.writeAll("abc", 3, 5000ms);
    EXPECT_EQ(w.status, SerialIo::Status::Closed);
    EXPECT_EQ(describeSerialIo(w), "the line was closed by the other end");
}
