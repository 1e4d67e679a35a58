// Closing a serial link right after a send: what was written still reaches the other end.
#include "LinkTestSupport.h"

#include "fakes/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

using namespace linktest;

namespace {

TEST(SerialLinkClose, BytesWrittenBeforeTheCloseAreNotThrownAway) {
    LinkFixture fx{FakePrinter::Line::Pty};
    // A line nobody reads until the program has closed its end.
    testsupport::PseudoTerminal line;
    settingsio::WriteText(CommSerial::kDeviceSection, "COM6", line.slavePath());
    fx.link.cCommSerialPort.NumPort = 6;
    ASSERT_TRUE(fx.open());
    std::string bytes;
    for (int i = 0; i < 200; ++i)
        bytes += "\x1b" "0FLAST COMMAND OF A FORMAT " + std::to_string(i) + "\r\n";
    ASSERT_EQ(CommAllDevices2004::SendString(bytes), -1);
    CommAllDevices2004::CloseComm();

    std::string received;
    char buffer[256];
    for (;;) {
        pollfd p{line.masterFd(), POLLIN, 0};
        if (::poll(&p, 1, 500) <= 0) break;
        const ssize_t n = ::read(line.masterFd(), buffer, sizeof buffer);
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(received, bytes);
}

} // namespace
