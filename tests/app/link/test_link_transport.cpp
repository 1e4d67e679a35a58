// Conversations with a fake printer over both transports, through the link façade: bytes on the
// wire, replies in pieces, time-outs, cancel, the drain after open, file sends and lost lines.
#include "LinkTestSupport.h"

#include "app/core/TimeModule.h"
#include "app/link/ReplyRule.h"
#include "fakes/PrinterReplies.h"

#include <gtest/gtest.h>

using namespace linktest;
using CommAllDevices2004::ReceiveResult;
using fakeprinter::Then;

namespace {

// Holds conversations with a fake printer, each test once over a pseudo-terminal and once over
// TCP/IP, so what is checked here are rules common to both. A test scripts the printer's answer to
// a command, opens the link and calls SendAndReceive, which blocks until the reply rule is met,
// the time-out or a cancel ends the wait, or the line is lost. Scripts, time-outs and cancels are
// therefore set up beforehand. An ended wait without a full reply answers 0, while LastReplyText
// keeps the bytes that came.
class LinkOverBothLines : public ::testing::TestWithParam<FakePrinter::Line> {
  protected:
    LinkFixture fx{GetParam()};
    // Refers into fx and so has to be declared after it: members are built in the order of
    // declaration.
    FakePrinter& printer = fx.printer;
};

std::string allByteValues() {
    std::string s;
    // Counts in an int, as a char could not reach 256 and the loop would not end. The first byte
    // is zero, which a std::string carries like the others.
    for (int i = 0; i < 256; ++i)
        s.push_back(static_cast<char>(i));
    return s;
}

// 31 is odd, so any 256 bytes in a row hold every byte value once, control characters and zero
// included. The run starts 7, 38, 69 and is the same on each call, so tests can compare against
// it.
std::string fileBytes(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s.push_back(static_cast<char>((i * 31 + 7) & 0xFF));
    return s;
}

TEST_P(LinkOverBothLines, CommandBytesArriveExactlyAndTheReplyIsTakenWhole) {
    // Holds bytes above 127 and a bare carriage return, which a terminal line left in its
    // translating mode would turn into a line feed. The length 3 is given explicitly for the
    // second entry.
    const std::string reply = fakeprinter::ListReply({"\x01GROUP\x02", std::string("\x80\xFF\r", 3)});
    printer.On(Command("Z9"), Answer::Bytes(reply));
    ASSERT_TRUE(fx.open());
    EXPECT_EQ(CommAllDevices2004::SendAndReceive(Command("Z9"), 0), static_cast<int32_t>(reply.size()));
    EXPECT_EQ(CommAllDevices2004::LastReplyText, reply);
    EXPECT_EQ(CommAllDevices2004::LastReceiveResult, ReceiveResult::Complete);
    EXPECT_EQ(CommAllDevices2004::LastCommError, 0);

    // Every byte value goes out unchanged, nothing added.
    const std::string all = allByteValues();
    // Among these are bytes a terminal can act on itself, such as 3 for interrupt and 17 and 19
    // for flow control; they arrive only if the line passes them on raw.
    EXPECT_TRUE(CommAllDevices2004::SendString(all));
    // The printer's count still includes the command sent before, so both sizes are added.
    ASSERT_TRUE(printer.WaitForReceived(Command("Z9").size() + all.size(), 2000ms));
    EXPECT_EQ(printer.Received(), Command("Z9") + all);
    EXPECT_TRUE(fx.ui().remarks.empty());
}

TEST_P(LinkOverBothLines, ReplyInSixPiecesCompletesOnOkLfWithTheTimeOutRestartedByEachPiece) {
    // Each gap is well inside the time-out, all of them together longer.
    CommAllDevices2004::SetTimeOutOverride(750ms);
    std::vector<std::string> pieces;
    for (char name : std::string("ABCDE"))
        pieces.push_back("\x03" + std::string(1, name) + "\x04\n");
    pieces.push_back("OK\n");
    std::string whole;
    for (const auto& piece : pieces)
        whole += piece;
    // Six pieces have five gaps of 200 ms, at least 1000 ms in all, against a time-out of 750 ms.
    // A time-out measured from the start would cut the reply off.
    printer.On(Command("ZH"), Answer::InPieces(pieces, 200ms));
    ASSERT_TRUE(fx.open());
    EXPECT_EQ(CommAllDevices2004::SendAndReceive(Command("ZH"), 0), static_cast<int32_t>(whole.size()));
    EXPECT_EQ(CommAllDevices2004::LastReplyText, whole);
    EXPECT_EQ(CommAllDevices2004::LastReceiveResult, ReceiveResult::Complete);
}

TEST_P(LinkOverBothLines, SilentPrinterAndPrinterThatStopsMidReplyGiveNoReply) {
    struct Case {
        const char* what;
        Answer answer;
        std::string partial;
    };
    const Case cases[] = {
        {"silent", Answer::Silent(), ""},
        {"stops mid-reply",
         Answer::Bytes("\x03"
                       "PART"),
         "\x03"
         "PART"},
        {"DONE where OK LF is awaited", Answer::Bytes(fakeprinter::kDone), fakeprinter::kDone},
    };
    ASSERT_TRUE(fx.open());
    for (const Case& c : cases) {
        // The cases share one command, so the answer of the case before has to be removed.
        printer.ClearScript();
        printer.On(Command("ZX"), c.answer, 1);
        EXPECT_EQ(CommAllDevices2004::SendAndReceive(Command("ZX"), 0), 0) << c.what;
        // With the error left at 0 and the count at 0, this field is what tells a time-out from
        // other endings.
        EXPECT_EQ(CommAllDevices2004::LastReceiveResult, ReceiveResult::TimedOut) << c.what;
        EXPECT_EQ(CommAllDevices2004::LastCommError, 0) << c.what;
        // In the third case the printer did finish with DONE, but rule 0 waits for OK LF, so those
        // bytes count as a partial reply.
        EXPECT_EQ(CommAllDevices2004::LastReplyText, c.partial)
            << c.what << ": the partial reply stays readable";
    }
    EXPECT_TRUE(fx.ui().remarks.empty()) << "a time-out is the caller's to report";
}

TEST_P(LinkOverBothLines, CancelEndsTheWaitWith1837AndKeepsThePartialReply) {
    CommAllDevices2004::SetTimeOutOverride(10s);
    printer.On(Command("ZY"), Answer::Bytes("\x03"
                                            "HALF"));
    ASSERT_TRUE(fx.open());
    // 200 ms give "HALF" time to arrive before the cancel, and the 10 s time-out stays out of the
    // way.
    fx.cancelAfter(200ms);
    EXPECT_EQ(CommAllDevices2004::SendAndReceive(Command("ZY"), 0), 0);
    EXPECT_EQ(CommAllDevices2004::LastCommError, CommAllDevices2004::kCancelledByUser);
    EXPECT_EQ(CommAllDevices2004::LinkLastError, 1837);
    EXPECT_EQ(CommAllDevices2004::LastReceiveResult, ReceiveResult::Cancelled);
    EXPECT_EQ(CommAllDevices2004::LastReplyText, "\x03"
                                                 "HALF");
}

TEST_P(LinkOverBothLines, DrainAfterOpenDropsWhatWasPendingAndTheNextReplyIsClean) {
    const std::string stale = "unasked status" + fakeprinter::kDone;
    // Set before the open, so that the bytes are already waiting when the drain runs.
    fx.pendingAtOpen(stale);
    printer.On(Command("ZH"), Answer::Bytes(fakeprinter::ListReply({"X"})));
    ASSERT_TRUE(fx.open(1));
    // "X", a line feed and "OK" with its line feed are 5 characters; stale text in front would
    // make the count larger.
    EXPECT_EQ(CommAllDevices2004::SendAndReceive(Command("ZH"), 0), 5);
    EXPECT_EQ(CommAllDevices2004::LastReplyText, "X\nOK\n");
}

TEST_P(LinkOverBothLines, DrainThatEndsByTheTimeOutIsNoFailure) {
    ASSERT_TRUE(fx.open());
    printer.Send(Answer::Bytes("no end marker"));
    ASSERT_TRUE(printer.WaitUntilSent(2000ms));
    TimeModule::WaitSeconds(0.1); // the program takes the bytes in (TCP/IP: the arrival event)
    // Sends nothing and collects the 13 characters. Under the other rules a time-out gives 0 and
    // TimedOut; for a drain, silence is the normal end, so it answers the count and Complete.
    EXPECT_EQ(CommAllDevices2004::SendAndReceive("", TVL_Serie2::kReplyDrain), 13);
    EXPECT_EQ(CommAllDevices2004::LastReceiveResult, ReceiveResult::Complete);
    EXPECT_TRUE(fx.ui().remarks.empty());
    // Nothing pending: the drain ends at once, complete.
    EXPECT_EQ(CommAllDevices2004::ResetReception(), 0);
    EXPECT_EQ(CommAllDevices2004::SendAndReceive("", TVL_Serie2::kReplyDrain), 0);
    EXPECT_EQ(CommAllDevices2004::LastReceiveResult, ReceiveResult::Complete);
}

TEST_P(LinkOverBothLines, FileSendDeliversExactlyTheSelectedBytes) {
    testsupport::TempDir dir;
    const std::string file = "\x1B"
                             "0HEADER\r\n" +
                             fileBytes(480) + "OK\n";
    testsupport::writeFile(dir / "obj.bin", file);
    // The header line is 10 bytes long, with its line feed at index 9.
    const std::size_t firstLine = file.find('\n') + 1;
    struct Case {
        int16_t skipStart, skipEnd;
        int32_t length;
        std::string sent;
    };
    // A length of 0 means up to the end, less skipEnd. The file has 10 + 480 + 3 = 493 bytes, so
    // the third case leaves out the header and the closing OK LF and sends the 480 between them.
    // The first case sends bytes 2 to 101.
    const Case cases[] = {
        {2, 0, 100, file.substr(2, 100)},
        {0, 0, 0, file},
        {static_cast<int16_t>(firstLine), 3, 0, file.substr(firstLine, file.size() - firstLine - 3)},
        {0, 0, 1, file.substr(0, 1)},
    };
    ASSERT_TRUE(fx.open());
    for (const Case& c : cases) {
        // Received() gathers over all sends, so each case starts from nothing.
        printer.ForgetReceived();
        EXPECT_EQ(CommAllDevices2004::SendFile((dir / "obj.bin").string(), c.skipStart, c.skipEnd, c.length),
                  1318);
        // The result is not checked here; if bytes are missing, the comparison below fails and
        // shows them.
        printer.WaitForReceived(c.sent.size(), 2000ms);
        EXPECT_EQ(printer.Received(), c.sent) << c.skipStart << "," << c.skipEnd << "," << c.length;
    }
    EXPECT_TRUE(fx.ui().remarks.empty());
}

TEST_P(LinkOverBothLines, FileSendFailuresAreReportedNeverSent) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "short.bin", fileBytes(50));
    ASSERT_TRUE(fx.open());
    // A length that runs past the end of the file.
    EXPECT_EQ(CommAllDevices2004::SendFile((dir / "short.bin").string(), 2, 0, 100), 1800);
    // Skipping 2 and sending 100 would need 102 bytes, and the file has 50.
    EXPECT_EQ(fx.ui().remarks.size(), 1u);
    EXPECT_EQ(CommAllDevices2004::SendFile((dir / "missing.bin").string(), 0, 0, 0), 400);
    EXPECT_EQ(fx.ui().remarks.size(), 2u);
    EXPECT_FALSE(ErrorMng::IsFailurePending());
}

TEST_P(LinkOverBothLines, UnaskedDataDuringAFileSendDoesNotStallIt) {
    testsupport::TempDir dir;
    const std::string file = fileBytes(3000);
    testsupport::writeFile(dir / "f.bin", file);
    // The printer speaks up at four points of the 3000 bytes, so input arrives while blocks are
    // still going out. It must not be taken for a completed send, nor hold the next block back.
    for (std::size_t at : {100u, 700u, 1500u, 2900u})
        printer.AfterBytes(at, Answer::Bytes("\x1B"
                                             "STATUS 0\r\n"));
    ASSERT_TRUE(fx.open());
    EXPECT_EQ(CommAllDevices2004::SendFile((dir / "f.bin").string(), 0, 0, 0), 1318);
    printer.WaitForReceived(file.size(), 2000ms);
    EXPECT_EQ(printer.Received(), file);
}

TEST_P(LinkOverBothLines, LineLostDuringAFileSendEndsIt1800WithNothingSentTwice) {
    testsupport::TempDir dir;
    const std::string file = fileBytes(400000);
    testsupport::writeFile(dir / "big.bin", file);
    // A reset makes further sends on a TCP connection fail. A pseudo-terminal has no such thing;
    // closing its other end hangs the line up.
    const Then how = GetParam() == FakePrinter::Line::Tcp ? Then::Reset : Then::Close;
    printer.AfterBytes(1000, Answer::Silent().AndThen(how));
    ASSERT_TRUE(fx.open());
    EXPECT_EQ(CommAllDevices2004::SendFile((dir / "big.bin").string(), 0, 0, 0), 1800);
    EXPECT_EQ(fx.ui().remarks.size(), 1u);
    const std::string got = printer.Received();
    // How much arrived depends on timing, so just the start of the file is compared. A block sent
    // twice would break the match.
    EXPECT_EQ(got, file.substr(0, got.size())) << "what arrived is the file's start, in order, once";
}

TEST_P(LinkOverBothLines, LineLostMidReplyEndsTheWaitAtOnceAsAReportedFailure) {
    CommAllDevices2004::SetTimeOutOverride(10s);
    // The end comes a moment after the bytes: a line that hangs up drops what it still holds.
    printer.On(Command("Z9"), Answer::InPieces({"\x01PARTIAL", ""}, 200ms).AndThen(Then::Close));
    ASSERT_TRUE(fx.open());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CommAllDevices2004::SendAndReceive(Command("Z9"), 0), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "ended before the time-out";
    EXPECT_EQ(CommAllDevices2004::LastReceiveResult, ReceiveResult::Failed);
    EXPECT_EQ(CommAllDevices2004::LastReplyText, "\x01PARTIAL");
    // Unlike a time-out, which is left to the caller, a lost line is reported with a message here.
    EXPECT_EQ(fx.ui().remarks.size(), 1u);
}

TEST_P(LinkOverBothLines, UploadWithEndMarkerInsideItsDataIsCollectedWhole) {
    // OK LF stands at the very start of the data and twice at its end. A wait that ended on the
    // first one would return a cut reply.
    std::string data = "OK\n";
    data += std::string(2000, '\x55') + "OK\nOK\n";
    const std::string reply = fakeprinter::GraphicUploadReply("LOGO", data);
    // The cuts at 40 and 1040 do not follow the structure of the reply, so it has to be put
    // together before its end can be judged.
    printer.On(Command("ZVLOGO"),
               Answer::InPieces({reply.substr(0, 40), reply.substr(40, 1000), reply.substr(1040)}, 30ms));
    ASSERT_TRUE(fx.open());
    EXPECT_EQ(CommAllDevices2004::SendAndReceive(Command("ZVLOGO"), TVL_Serie2::kReplyGraphicUpload),
              static_cast<int32_t>(reply.size()));
    EXPECT_EQ(CommAllDevices2004::LastReplyText, reply);
}

TEST_P(LinkOverBothLines, LargeReplyStreamingInEndsOnItsOkLf) {
    std::string reply;
    // Each line carries the size reached so far, so no two are alike and a lost or repeated
    // stretch shows up in the comparison.
    while (reply.size() < 300000)
        reply += "\x03"
                 "FORMAT" +
                 std::to_string(reply.size()) + "\x04\n";
    reply += "OK\n";
    printer.On(Command("ZH"), Answer::Bytes(reply));
    CommAllDevices2004::SetTimeOutOverride(5s);
    ASSERT_TRUE(fx.open());
    EXPECT_EQ(CommAllDevices2004::SendAndReceive(Command("ZH"), 0), static_cast<int32_t>(reply.size()));
    EXPECT_EQ(CommAllDevices2004::LastReceiveResult, ReceiveResult::Complete)
        << "the rule, not the time-out, ended it";
    EXPECT_EQ(CommAllDevices2004::LastReplyText, reply);
}

// Makes two runs of each test above. The lambda names them after the line; GoogleTest needs these
// names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, LinkOverBothLines,
                         ::testing::Values(FakePrinter::Line::Pty, FakePrinter::Line::Tcp),
                         [](const auto& info) { return std::string(lineName(info.param)); });

} // namespace
