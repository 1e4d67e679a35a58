// The TCP/IP transport's own rules and the façade's routing: connect waits, refused
// connections, the block size of file sends, cancels, and links of an unknown type.
#include "LinkTestSupport.h"

#include "app/core/AllTexts.h"
#include "app/link/CommTcpIp2005.h"
#include "app/link/ReplyRule.h"

#include <gtest/gtest.h>

using namespace linktest;

namespace {

// Checks the TCP/IP transport and the façade from both ends of a connection: the socket control
// counts connects and notes the size of each block sent, while the fake printer keeps the bytes
// that arrived. Time-out, address and any replacement control are set before the open that uses
// them. StuckSocketControl stands in where a state must never change or an event never come.
// Outcomes show in the returned code, the shared CommAllDevices2004 fields and the list of
// remarks.
class TcpLink : public ::testing::Test {
  protected:
    LinkFixture fx{FakePrinter::Line::Tcp};
};

TEST_F(TcpLink, RefusedConnectionGivesThe1803MessageAfterTheTimeOutWithoutHammering) {
    CommAllDevices2004::SetTimeOutOverride(1000ms);
    // Nothing listens on this port, so each connect is refused quickly and the time measured comes
    // from the retries.
    const uint16_t port = FakePrinter::UnusedTcpPort();
    fx.link.cCommTcpIpPort.SetValues(port, "127.0.0.1");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(fx.open());
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 1000ms) << "reconnects go on until the time-out";
    ASSERT_EQ(fx.ui().remarks.size(), 1u);
    EXPECT_EQ(fx.ui().remarks[0].line1, AllTexts::GetText(1803));
    EXPECT_EQ(fx.ui().remarks[0].line2, "TcpIp: " + std::to_string(port) + ":127.0.0.1");
    // At least 200 ms between attempts: a handful in a second, not thousands.
    EXPECT_GE(fx.control.connects, 2);
    // With 200 ms between attempts, 1000 ms has room for six, at 0, 200 and so on up to 1000; the
    // bound leaves one to spare.
    EXPECT_LE(fx.control.connects, 7);
}

TEST_F(TcpLink, OpenOnAConnectedControlConnectsNoMoreAndATimeOutOfZeroAnswersAtOnce) {
    ASSERT_TRUE(fx.open());
    EXPECT_EQ(fx.control.connects, 1);
    CommAllDevices2004::SetTimeOutOverride(0ms);
    // A connected control has nothing to wait for, so even a time-out of zero lets the open
    // succeed.
    EXPECT_TRUE(fx.open());
    EXPECT_EQ(fx.control.connects, 1);
    // The answer comes 300 ms late, against a wait of 0 ms.
    fx.printer.On(Command("Z9"), Answer::Late("OK\n", 300ms));
    EXPECT_EQ(CommAllDevices2004::SendAndReceive(Command("Z9"), 0), 0);
    CommAllDevices2004::CloseComm();
    EXPECT_FALSE(fx.open()) << "with no time to connect, a closed control stays closed";
}

TEST_F(TcpLink, FileOf300BytesGoesOutIn128ByteBlocks) {
    testsupport::TempDir dir;
    const std::string file(300, 'F');
    testsupport::writeFile(dir / "f.bin", file);
    ASSERT_TRUE(fx.open());
    EXPECT_EQ(CommAllDevices2004::SendFile((dir / "f.bin").string(), 0, 0, 0), 1318);
    // 300 bytes make two full blocks of 128 and a last one of 44; the short block is not padded.
    EXPECT_EQ(fx.control.sentSizes, (std::vector<std::size_t>{128, 128, 44}));
    ASSERT_TRUE(fx.printer.WaitForReceived(300, 2000ms));
    EXPECT_EQ(fx.printer.Received(), file);
    ASSERT_FALSE(fx.ui().waitingWindows.empty());
    EXPECT_FALSE(fx.ui().waitingWindows.back()->shown) << "the waiting window is off again";
}

TEST_F(TcpLink, FileOf1MBArrivesWholeIn128ByteBlocksEachAfterTheSendCompleteOfTheOneBefore) {
    testsupport::TempDir dir;
    std::string file(1 << 20, '\0');
    // i * 131 alone repeats after 256 bytes, so two blocks 256 bytes apart would look the same if
    // swapped. The slowly growing i / 251 breaks that repetition.
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    testsupport::writeFile(dir / "big.bin", file);
    // Holds some completions back, so that a sender which did not wait for them would be counted
    // in sendsBeforeComplete.
    fx.control.lateCompleteEvery = 64;
    ASSERT_TRUE(fx.open());
    EXPECT_EQ(CommAllDevices2004::SendFile((dir / "big.bin").string(), 0, 0, 0), 1318);
    // 1,048,576 bytes divide evenly into 8192 blocks of 128.
    EXPECT_EQ(fx.control.sentSizes, std::vector<std::size_t>(file.size() / 128, 128));
    EXPECT_EQ(fx.control.sendsBeforeComplete, 0);
    ASSERT_TRUE(fx.printer.WaitForReceived(file.size(), 5000ms));
    // Compared inside EXPECT_TRUE so that a failure does not print a megabyte of bytes.
    EXPECT_TRUE(fx.printer.Received() == file) << "the bytes arrive unchanged and in order";
}

TEST_F(TcpLink, CancelDuringAFileSendGives1317AndSendsNoMore) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "big.bin", std::string(1 << 20, 'B'));
    ASSERT_TRUE(fx.open());
    // The user cancels while the 100th block is on its way.
    fx.control.afterSend = [this] {
        if (fx.control.sentSizes.size() == 100) fx.ui().waitingWindows.back()->canceled = true;
    };
    EXPECT_EQ(CommAllDevices2004::SendFile((dir / "big.bin").string(), 0, 0, 0), 1317);
    // The block under way still counts: 12,800 bytes went out and the rest of the file stayed
    // behind.
    EXPECT_EQ(fx.control.sentSizes.size(), 100u);
    EXPECT_FALSE(fx.ui().waitingWindows.back()->shown);
    EXPECT_TRUE(fx.ui().remarks.empty());
}

TEST_F(TcpLink, CancelWhileConnectingShowsBothBoxes) {
    // Long enough that the cancel at 100 ms, not the time-out, ends the wait.
    CommAllDevices2004::SetTimeOutOverride(10s);
    fx.link.cCommTcpIpPort.SetValues(FakePrinter::UnusedTcpPort(), "127.0.0.1");
    // Scheduled before the open, which blocks until it has succeeded or given up.
    fx.cancelAfter(100ms);
    EXPECT_FALSE(fx.open());
    // The cancel is reported first, then the open adds its usual message for a failed connection.
    ASSERT_EQ(fx.ui().remarks.size(), 2u);
    EXPECT_EQ(fx.ui().remarks[0].line1, AllTexts::GetText(1812));
    EXPECT_EQ(fx.ui().remarks[0].line2, AllTexts::GetText(1837));
    EXPECT_EQ(fx.ui().remarks[1].line1, AllTexts::GetText(1803));
}

TEST_F(TcpLink, ReceiveWithoutAConnectionAnswers0Silently) {
    ASSERT_TRUE(fx.open());
    // Closes the socket but not the façade's link, so the receive still reaches the transport.
    fx.control.Close();
    EXPECT_EQ(CommAllDevices2004::SendAndReceive(Command("Z9"), 0), 0);
    // Unlike the serial transport, which sets kPortNotOpen here, TCP/IP leaves the error at 0;
    // LastReceiveResult alone tells of the failure.
    EXPECT_EQ(CommAllDevices2004::LastCommError, 0);
    EXPECT_EQ(CommAllDevices2004::LastReceiveResult, CommAllDevices2004::ReceiveResult::Failed);
    EXPECT_TRUE(fx.ui().remarks.empty());
}

TEST_F(TcpLink, CollectingWithAnEmptyTextAddsToWhatTheReplyHeld) {
    fx.printer.On(Command("ZX"), Answer::Bytes("first" + fakeprinter::kDone));
    ASSERT_TRUE(fx.open());
    EXPECT_EQ(CommAllDevices2004::SendAndReceive(Command("ZX"), TVL_Serie2::kReplyUntilDoneOrReady), 10);
    fx.printer.Send(Answer::Late("second" + fakeprinter::kReady, 50ms));
    // The count covers both parts: the 10 characters already held plus the 12 of "second" and its
    // end marker.
    EXPECT_EQ(CommAllDevices2004::SendAndReceive("", TVL_Serie2::kReplyUntilDoneOrReady), 22);
    EXPECT_EQ(CommAllDevices2004::LastReplyText,
              "first" + fakeprinter::kDone + "second" + fakeprinter::kReady);
    EXPECT_EQ(fx.printer.Received(), Command("ZX")) << "an empty text sends nothing";
}

// A control that stays in one state and raises no events: a host that never resolves, or a
// socket whose sends never complete.
class StuckSocketControl : public TcpSocketControl {
  public:
    explicit StuckSocketControl(int16_t state) : state_(state) {}
    // The transport keeps hold of the control it was given. This one is a local of the test and is
    // gone before the fixture, so the transport has to forget it first.
    ~StuckSocketControl() override { CommTcpIp2005::ForgetControl(this); }
    void SetRemotePort(int32_t) override {}
    void SetRemoteHost(const std::string&) override {}
    int16_t State() const override { return state_; }
    int32_t BytesReceived() const override { return 0; }
    // Counts the call but leaves the state alone, so a wait for the connected state cannot
    // succeed.
    void Connect() override { ++connects; }
    void Close() override {}
    std::string GetData(int32_t) override { return std::string(); }
    void SendData(const std::string& bytes) override { sent += bytes; }
    // The handlers are dropped, so neither an arrival nor a completed send is ever announced.
    void SetEvents(Events) override {}
    int connects = 0;
    std::string sent;

  private:
    int16_t state_;
};

TEST_F(TcpLink, ConnectWaitOnABusyControlEndsAfterTwiceTheTimeOut) {
    StuckSocketControl resolving(TcpSocketControl::kStateResolvingHost);
    // Puts this control in place of the fixture's; the open below then works on it.
    CommAllDevices2004::PrepareComm(ClassComm::kTypeTcpIp, fx.general, nullptr, &resolving);
    CommAllDevices2004::SetTimeOutOverride(200ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(fx.open());
    // Twice the 200 ms time-out. There is no upper bound, so a slow machine does not fail the
    // test.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 400ms);
    ASSERT_EQ(fx.ui().remarks.size(), 1u);
    EXPECT_EQ(fx.ui().remarks[0].line1, AllTexts::GetText(1803));
}

TEST_F(TcpLink, SendThatNeverCompletesEndsTheFileSendWith1800AndNothingMoreIsSent) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "f.bin", std::string(300, 'S'));
    StuckSocketControl connected(TcpSocketControl::kStateConnected);
    CommAllDevices2004::PrepareComm(ClassComm::kTypeTcpIp, fx.general, nullptr, &connected);
    // The control already says it is connected, so the open succeeds without a connect.
    ASSERT_TRUE(fx.open());
    EXPECT_EQ(CommAllDevices2004::SendFile((dir / "f.bin").string(), 0, 0, 0), 1800);
    // The file has three blocks. The second waits for the completion of the first, and giving up
    // must not send the first again.
    EXPECT_EQ(connected.sent, std::string(128, 'S')) << "only the first block went out, once";
    ASSERT_EQ(fx.ui().remarks.size(), 1u);
    EXPECT_NE(fx.ui().remarks[0].line2.find("took nothing for 5 seconds"), std::string::npos);
}

TEST_F(TcpLink, FacadeRoutesNothingForAnUnknownLinkType) {
    // A marker: calls that reach no transport must leave the last reply as it was.
    CommAllDevices2004::LastReplyText = "kept";
    EXPECT_EQ(CommAllDevices2004::ResetReception(), 0) << "before any open";
    fx.link.GlobTypeCommunication = 1005;
    EXPECT_FALSE(fx.open());
    EXPECT_EQ(CommAllDevices2004::SendAndReceive(Command("Z9"), 0), 0);
    EXPECT_EQ(CommAllDevices2004::LastReplyText, "kept");
    EXPECT_EQ(CommAllDevices2004::SendFile("any", 0, 0, 0), 0);
    EXPECT_FALSE(CommAllDevices2004::SendString("x"));
    CommAllDevices2004::CloseComm();
    EXPECT_TRUE(fx.ui().remarks.empty());
    EXPECT_EQ(fx.printer.Connections(), 0);

    // With no link open, a send is the caller's failure, pending for its report.
    EXPECT_EQ(CommAllDevices2004::SendAndReceive(Command("Z9"), 0), 0);
    EXPECT_TRUE(ErrorMng::IsFailurePending());
    // The pending failure is shared state and would otherwise still be there for the next test.
    ErrorMng::ClearPendingFailure();
}

TEST_F(TcpLink, ErrorManagerReadsTheLinkLayersLastError) {
    CommAllDevices2004::SetTimeOutOverride(10s);
    fx.printer.On(Command("Z9"), Answer::Silent());
    ASSERT_TRUE(fx.open());
    fx.cancelAfter(50ms);
    EXPECT_EQ(CommAllDevices2004::SendAndReceive(Command("Z9"), 0), 0);
    EXPECT_EQ(ErrorMng::LastCommError(), 1837);
}

} // namespace
