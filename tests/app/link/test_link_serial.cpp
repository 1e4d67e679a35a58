// The serial transport's own rules: the port-to-device mapping, open failures and what they
// report, line settings a port cannot take, and the calls made with no port open.
#include "LinkTestSupport.h"

#include "app/core/AllTexts.h"
#include "fakes/PseudoTerminal.h"

#include <gtest/gtest.h>

using namespace linktest;

namespace {

// Checks the serial transport against a fake printer on a pseudo-terminal. A test changes the
// general settings, the port number or the device setting in its LinkFixture and then opens the
// link, since an open takes them as they are at that moment. Outcomes are read in up to three
// places: the returned value, the shared LastCommError, and the list of remarks that gathers the
// messages shown. Tests that open more than once close in between, because an open port refuses a
// second open.
class SerialLink : public ::testing::Test {
  protected:
    LinkFixture fx{FakePrinter::Line::Pty};
};

TEST_F(SerialLink, PortNumberMapsToADeviceThroughTheSetting) {
    // The test port has a device setting that names the printer's terminal. Ports 1 and 12 take
    // the default name, numbered one lower: 12 gives ttyS11.
    EXPECT_EQ(CommSerial::BuildComPortName(kTestPort), fx.printer.devicePath());
    EXPECT_EQ(CommSerial::BuildComPortName(1), "/dev/ttyS0");
    EXPECT_EQ(CommSerial::BuildComPortName(12), "/dev/ttyS11");
}

TEST_F(SerialLink, OpenFailuresAreReportedWithThePortAndTheReason) {
    // A port with no device behind it.
    fx.link.cCommSerialPort.NumPort = 7;
    // The setting takes the place of the default name, so the result does not depend on the serial
    // devices of the machine.
    settingsio::WriteText(CommSerial::kDeviceSection, "COM7", "/dev/no-such-serial-device");
    EXPECT_FALSE(fx.open());
    EXPECT_EQ(CommAllDevices2004::LastCommError, CommAllDevices2004::kPortNotOpen);
    ASSERT_EQ(fx.ui().remarks.size(), 1u);
    // Built from the message text, the port number, the device path and the system's own reason.
    EXPECT_EQ(fx.ui().remarks[0].line2,
              AllTexts::GetText(1803) + ":Port: 7 (/dev/no-such-serial-device: No such file or directory)");
    CommAllDevices2004::CloseComm();

    // A second open while the port is open.
    fx.link.cCommSerialPort.NumPort = kTestPort;
    ASSERT_TRUE(fx.open());
    // Calls the transport directly, so the refusal is its own and not the façade's.
    EXPECT_FALSE(CommSerial::OpenSerial(fx.general, fx.link.cCommSerialPort, nullptr, nullptr, 0));
    EXPECT_EQ(CommAllDevices2004::LastCommError, CommAllDevices2004::kPortAlreadyOpen);
    EXPECT_EQ(fx.ui().remarks.size(), 2u);
    EXPECT_TRUE(CommSerial::IsOpen()) << "the open port stays as it was";
    // Both failures were already shown, so none may stay pending and be reported again.
    EXPECT_FALSE(ErrorMng::IsFailurePending());
}

TEST_F(SerialLink, LineSettingsThePortCannotTakeFailTheOpenAndCloseThePort) {
    struct Case {
        int32_t dataBits;
        int32_t stopBit;
        const char* reason;
    };
    const Case cases[] = {
        {4, ClassGeneralComm::kStopBitOne, "4 data bits"},
        {8, ClassGeneralComm::kStopBitOneHalf, "1.5 stop bits"},
    };
    for (const Case& c : cases) {
        // Each case counts its own single message, so those of the case before have to go.
        fx.ui().remarks.clear();
        fx.general.DataBits = c.dataBits;
        fx.general.StopBit = c.stopBit;
        EXPECT_FALSE(fx.open()) << c.reason;
        // A failed open must leave no port behind, or a later open would be refused as already
        // open.
        EXPECT_FALSE(CommSerial::IsOpen()) << c.reason;
        ASSERT_EQ(fx.ui().remarks.size(), 1u) << c.reason;
        // rfind with position 0 tests for a prefix. Text 380 stands here where a missing device
        // gives 1803, so the two failures can be told apart.
        EXPECT_EQ(fx.ui().remarks[0].line2.rfind(AllTexts::GetText(380) + ":Port: 5 (", 0), 0u);
        EXPECT_NE(fx.ui().remarks[0].line2.find(c.reason), std::string::npos) << fx.ui().remarks[0].line2;
        CommAllDevices2004::CloseComm();
    }
}

// Translation alone, with no device involved: 1.5 stop bits map here although an open refuses
// them. Of the flow codes in the table 1003 alone gives XonXoff; 1002, 1004 and the unknown 1099
// give None. The unknown 1234 falls back to no parity and one stop bit.
TEST(SerialLineSettings, CodesMapToTheLineOfThePort) {
    using platform::SerialFlowControl;
    using platform::SerialParity;
    using platform::SerialStopBits;
    struct Case {
        int32_t parity, stopBit, flow;
        SerialParity wantParity;
        SerialStopBits wantStop;
        SerialFlowControl wantFlow;
    };
    const Case cases[] = {
        {1005, 1010, 1001, SerialParity::Even, SerialStopBits::One, SerialFlowControl::None},
        {1006, 1012, 1002, SerialParity::Odd, SerialStopBits::Two, SerialFlowControl::None},
        {1007, 1011, 1003, SerialParity::None, SerialStopBits::OneAndHalf, SerialFlowControl::XonXoff},
        {1008, 1010, 1004, SerialParity::Mark, SerialStopBits::One, SerialFlowControl::None},
        {1009, 1010, 1099, SerialParity::Space, SerialStopBits::One, SerialFlowControl::None},
        {1234, 1234, 1001, SerialParity::None, SerialStopBits::One, SerialFlowControl::None},
    };
    for (const Case& c : cases) {
        ClassGeneralComm general;
        // The defaults come first, since they would overwrite the values set below.
        general.SetDefaultValues();
        general.Parity = c.parity;
        general.StopBit = c.stopBit;
        general.DataControl = c.flow;
        general.DataBits = 7;
        ClassSerialHigh endpoint;
        endpoint.SetDefaultValues();
        endpoint.Speed = 19200;
        const platform::SerialSettings s = CommSerial::LineSettings(general, endpoint);
        EXPECT_EQ(s.parity, c.wantParity) << c.parity;
        EXPECT_EQ(s.stopBits, c.wantStop) << c.stopBit;
        EXPECT_EQ(s.flow, c.wantFlow) << c.flow;
        EXPECT_EQ(s.speed, 19200);
        EXPECT_EQ(s.dataBits, 7);
    }
}

// Five parities times four flow codes make 20 opens, each with two stop bits. The close after each
// one is needed for the next to succeed.
TEST_F(SerialLink, EveryParityAndFlowControlCodeOpensAPseudoTerminal) {
    for (int32_t parity = 1005; parity <= 1009; ++parity) {
        for (int32_t flow = 1001; flow <= 1004; ++flow) {
            fx.general.Parity = parity;
            fx.general.DataControl = flow;
            fx.general.StopBit = ClassGeneralComm::kStopBitTwo;
            EXPECT_TRUE(fx.open()) << parity << "/" << flow;
            CommAllDevices2004::CloseComm();
        }
    }
    EXPECT_TRUE(fx.ui().remarks.empty());
}

TEST_F(SerialLink, CallsWithNoPortOpen) {
    // The façade's link is serial but the port is closed.
    ASSERT_TRUE(fx.open());
    CommSerial::CloseSerial();
    EXPECT_EQ(CommAllDevices2004::SendAndReceive(Command("Z9"), 0), 0);
    EXPECT_EQ(CommAllDevices2004::LastCommError, CommAllDevices2004::kPortNotOpen);
    EXPECT_TRUE(fx.ui().remarks.empty()) << "no message for a receive without a port";

    // The file does not exist either, yet the answer is 1806 and not the 400 of a missing file:
    // the port is checked first.
    EXPECT_EQ(CommAllDevices2004::SendFile("never-opened.bin", 0, 0, 0), 1806);
    ASSERT_EQ(fx.ui().remarks.size(), 1u);
    EXPECT_EQ(fx.ui().remarks[0].line1, AllTexts::GetText(1806));
    EXPECT_EQ(fx.ui().remarks[0].line2, AllTexts::GetText(1812));
    EXPECT_FALSE(CommAllDevices2004::SendString("x"));
    EXPECT_EQ(fx.ui().remarks.size(), 2u);
    EXPECT_EQ(CommSerial::CancelSerialReception(), -100);
    // None of the calls above may have let a byte through to the printer.
    EXPECT_EQ(fx.printer.ReceivedCount(), 0u);
}

TEST_F(SerialLink, LongTextGoesOutWholeInBlocks) {
    // The running alphabet makes a lost or swapped block visible as a break in the order, unless
    // the shift is a multiple of 26.
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text.push_back(static_cast<char>('A' + i % 26));
    ASSERT_TRUE(fx.open());
    EXPECT_EQ(CommSerial::WriteSerial(text), 20000);
    ASSERT_TRUE(fx.printer.WaitForReceived(text.size(), 2000ms));
    EXPECT_EQ(fx.printer.Received(), text);
}

TEST_F(SerialLink, CommandTextOnALineThatHungUpFailsWith1800) {
    ASSERT_TRUE(fx.open());
    fx.printer.Send(Answer::Silent().AndThen(fakeprinter::Then::Close));
    // The text must not go out before the printer has closed its end, or the line could still take
    // it.
    fx.printer.WaitUntilSent(2000ms);
    EXPECT_FALSE(CommAllDevices2004::SendString(Command("Z9")));
    EXPECT_EQ(CommAllDevices2004::LastCommError, CommAllDevices2004::kSendFailure);
    ASSERT_EQ(fx.ui().remarks.size(), 1u);
    EXPECT_NE(fx.ui().remarks[0].line2.find("closed by the other end"), std::string::npos);
    EXPECT_FALSE(ErrorMng::IsFailurePending());
}

TEST_F(SerialLink, CommandTextTheLineStopsTakingFailsWith1802AndShowsTheText) {
    // A line nobody reads: once its queue is full, the write stalls past its five-second bound.
    testsupport::PseudoTerminal deaf;
    // Points the test port, 5, at the unread terminal. This has to come before the open, which
    // looks the device up.
    settingsio::WriteText(CommSerial::kDeviceSection, "COM5", deaf.slavePath());
    ASSERT_TRUE(fx.open());
    // One mebibyte is far more than a terminal's queue holds, so the write cannot finish without a
    // reader.
    const std::string text = Command("GV") + std::string(1 << 20, 'x');
    EXPECT_FALSE(CommAllDevices2004::SendString(text));
    EXPECT_EQ(CommAllDevices2004::LastCommError, CommAllDevices2004::kShortWrite);
    ASSERT_EQ(fx.ui().remarks.size(), 1u);
    EXPECT_EQ(fx.ui().remarks[0].line1, AllTexts::GetText(1802));
    // The message carries the whole text, not just the part that was left over.
    EXPECT_EQ(fx.ui().remarks[0].line2, text);
}

} // namespace
