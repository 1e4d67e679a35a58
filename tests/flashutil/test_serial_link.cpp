// The serial link and whole transfers on a pseudo-terminal with the fake unit at the other end.
#include "FlashTestSupport.h"
#include "flashutil/LadrinSettings.h"
#include "flashutil/SerialUnitLink.h"
#include "flashutil/TransferThread.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <future>
#include <tuple>

using namespace ladrin;
using namespace flashtest;
using namespace std::chrono_literals;
using fakes::FakeFlashUnit;
using fakes::FakeFlashUnitKnobs;

namespace {

// Runs the serial link, alone and under whole transfers, on a pseudo-terminal with the fake unit
// holding the other end. Transfer tests fill a request with the unit's device path and pass it to
// RunTransfer, while link tests call openPort(), writeByte() and takeByte() themselves and finish
// with closePort(). Received bytes arrive in the background, so tests poll with waitFor() before
// they judge them. The unit's record is read inside withModel(), and each wait that could hang has
// a limit.
TransferRequest request(const FakeFlashUnit& unit, const std::string& file, bool rs485) {
    TransferRequest r;
    r.devicePath = unit.slavePath();
    r.rs485 = rs485;
    r.job.path = file;
    r.job.transferMode = kModeUserFile;
    r.job.silenceLimit = 10s; // a fault shows as a failure, never as a hang
    return r;
}

// Polls every 5 ms and asks once more after the deadline, so a condition that came true during the
// last sleep still counts.
bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit = 3000ms) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ready()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return ready();
}

} // namespace

TEST(SerialTransfer, ObjcopyHexReachesTheUnitByteExactOnBothInterfaces) {
    testsupport::TempDir dir;
    const std::string hex = objcopyHex(dir.path());
    ASSERT_FALSE(hex.empty()) << "cc and objcopy build the sample";
    const std::string sent = withoutCr(testsupport::readFile(hex));
    // The sizes must differ, or the sample had no CR and the test would not show that the transfer
    // drops them.
    ASSERT_NE(sent.size(), testsupport::readFile(hex).size()) << "objcopy writes CR LF";
    for (bool rs485 : {false, true}) {
        SCOPED_TRACE(rs485 ? "RS-485" : "RS-232");
        FakeFlashUnitKnobs k;
        // On RS-485 the sender hears its own bytes, so the unit returns each one and the link has
        // to remove it.
        k.echo = rs485;
        FakeFlashUnit unit(k);
        RecordingView view;
        std::atomic<bool> stop{false};
        ASSERT_TRUE(RunTransfer(request(unit, hex, rs485), view, stop));
        EXPECT_TRUE(view.messages.empty()) << view.messages[0].text;
        // An ASSERT in here leaves only the lambda, not the test, so the checks after it still
        // run.
        unit.withModel([&](fakes::FakeFlashUnitModel& m) {
            ASSERT_EQ(m.loads().size(), 1u);
            EXPECT_EQ(m.loads()[0], sent);
            // Every byte after the unit's 'f' came at 115200, as the line's settings showed.
            std::string text = m.receivedText();
            auto f = text.find("zF");
            ASSERT_NE(f, std::string::npos);
            // The match begins at 'z', so one step leads to the 'F'. Bytes up to and including it
            // came at 9600, all later ones at 115200. The ASSERT before this matters, because
            // adding one to npos would give 0.
            ++f;
            for (std::size_t i = 0; i < m.received().size(); ++i)
                EXPECT_EQ(m.received()[i].speed, i > f ? 115200u : 9600u) << i;
        });
        // Echoes reach neither ring nor pane: the response holds only what the unit said.
        EXPECT_EQ(view.responses.find(":10"), std::string::npos);
        EXPECT_NE(view.responses.find(" RDY. "), std::string::npos);
        // The line keeps the fast speed after the transfer has ended.
        EXPECT_EQ(unit.lineSpeed(), 115200u);
    }
}

TEST(SerialTransfer, TwoStartsInARowBothWork) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "a.hex", ":0400000001020304F2\r\n:00000001FF\r\n");
    FakeFlashUnitKnobs k;
    k.speedAnswer = '>'; // the second open finds the line as the first left it
    FakeFlashUnit unit(k);
    // View and stop are new for each run, but the unit stays, so its model counts the loads of
    // both.
    for (int run = 0; run < 2; ++run) {
        RecordingView view;
        std::atomic<bool> stop{false};
        EXPECT_TRUE(RunTransfer(request(unit, (dir / "a.hex").string(), false), view, stop)) << run;
        EXPECT_TRUE(view.messages.empty()) << run;
    }
    unit.withModel([](fakes::FakeFlashUnitModel& m) { EXPECT_EQ(m.loads().size(), 2u); });
}

// A missing path fails when it is opened. A plain file can be opened but does not take terminal
// settings, so it fails one step later and with another message.
TEST(SerialTransfer, PortThatIsNoSerialDeviceIsReportedAndNothingRuns) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "plain.txt", "x");
    struct Case {
        std::string device;
        const char* message;
    };
    for (const Case& c : {Case{(dir / "nothing-here").string(), "Specified port NOT found!"},
                          Case{(dir / "plain.txt").string(), "Unable to configure port"}}) {
        RecordingView view;
        std::atomic<bool> stop{false};
        TransferRequest r;
        r.devicePath = c.device;
        // This file holds no HEX record either, yet the port's message is the only one: the port
        // is opened before the file is judged.
        r.job.path = (dir / "plain.txt").string();
        EXPECT_FALSE(RunTransfer(r, view, stop));
        ASSERT_EQ(view.messages.size(), 1u);
        EXPECT_EQ(view.messages[0].text, c.message);
    }
}

TEST(SerialLink, FiveThousandUnreadBytesLeaveTheLast4096) {
    FakeFlashUnit unit;
    RecordingView view;
    std::atomic<bool> stop{false};
    SerialUnitLink link(view, stop);
    ASSERT_EQ(link.openPort(unit.slavePath(), false), SerialUnitLink::OpenResult::Open);
    std::string bytes;
    // The letters repeat every 26 bytes and move up by one at byte 2600. Without that shift, a
    // window displaced by a multiple of 26 would look the same.
    for (int i = 0; i < 5000; ++i)
        bytes.push_back(static_cast<char>('A' + i % 26 + (i / 2600)));
    unit.inject(bytes);
    // The view gets all 5000 bytes, so it tells when the last one has arrived. Emptying the ring
    // earlier would make room, and fewer bytes would be lost.
    ASSERT_TRUE(waitFor([&] { return view.responseText().size() == 5000; }));
    std::string got;
    while (auto b = link.ring().get())
        got.push_back(static_cast<char>(*b));
    // The ring keeps 4096 bytes, so the first 904 are gone.
    ASSERT_EQ(got.size(), 4096u);
    EXPECT_TRUE(got == bytes.substr(5000 - 4096)) << "the oldest bytes are the ones lost";
    link.closePort();
}

TEST(SerialLink, Rs485WriteWaitingForEchoesEndsAtStopWithoutWriting) {
    FakeFlashUnitKnobs k;
    k.silent = true; // and no echo
    FakeFlashUnit unit(k);
    RecordingView view;
    std::atomic<bool> stop{false};
    SerialUnitLink link(view, stop);
    ASSERT_EQ(link.openPort(unit.slavePath(), true), SerialUnitLink::OpenResult::Open);
    // With no echo coming back, 129 writes still go through. The next one has to wait until echoes
    // arrive.
    for (int i = 0; i < 129; ++i)
        ASSERT_EQ(link.writeByte('a'), WriteResult::Written) << i;
    auto blocked = std::async(std::launch::async, [&] { return link.writeByte('b'); });
    EXPECT_EQ(blocked.wait_for(200ms), std::future_status::timeout);
    stop = true;
    ASSERT_EQ(blocked.wait_for(2s), std::future_status::ready);
    // Stopped is a result of its own, distinct from Failed, and the waiting byte must not have
    // gone out.
    EXPECT_EQ(blocked.get(), WriteResult::Stopped);
    EXPECT_TRUE(waitFor([&] { return unit.withModel([](auto& m) { return m.received().size() == 129; }); }));
    // Gives a wrongly sent 'b' time to arrive, so that its absence below means something.
    std::this_thread::sleep_for(50ms);
    unit.withModel(
        [](fakes::FakeFlashUnitModel& m) { EXPECT_EQ(m.receivedText().find('b'), std::string::npos); });
    link.closePort();
}

TEST(SerialLink, Rs485EchoIsDroppedAndTheReplyAfterItKept) {
    FakeFlashUnitKnobs k;
    k.echo = true;
    FakeFlashUnit unit(k);
    RecordingView view;
    std::atomic<bool> stop{false};
    SerialUnitLink link(view, stop);
    ASSERT_EQ(link.openPort(unit.slavePath(), true), SerialUnitLink::OpenResult::Open);
    // The unit returns the space itself and then answers '>'. The first byte taken is the '>', so
    // the echo was removed before it reached the ring.
    ASSERT_EQ(link.writeByte(' '), WriteResult::Written);
    auto b = link.takeByte(2000ms);
    ASSERT_TRUE(b);
    EXPECT_EQ(*b, '>');
    EXPECT_EQ(link.outstandingEchoes(), 0);
    // The pane may be filled a moment later than the ring, hence the poll.
    EXPECT_TRUE(waitFor([&] { return view.responseText() == ">"; })) << view.responseText();
    link.closePort();
}

TEST(DebugLogFile, SentBytesAreShownForReadingAndLinesEndInCrLf) {
    testsupport::TempDir dir;
    {
        // The inner block closes the log before the file is read.
        DebugLog log((dir / "KDXDBG.TXT").string());
        // The literal is split because 'B' is a hex digit and would otherwise become part of the
        // escape.
        for (char c : std::string("\x1b"
                                  "B\r"))
            log.logSent(static_cast<unsigned char>(c));
        log.logReceived(27);
        log.logReceived('\n');
    }
    // The two directions differ: a sent ESC becomes '~' and a sent CR becomes CR LF, while a
    // received ESC stays as it is and a received LF becomes CR LF.
    EXPECT_EQ(testsupport::readFile(dir / "KDXDBG.TXT"), "~B\r\n\x1b\r\n");
}

TEST(SerialLink, VanishedLineIsToldAndAWriteToItFailsInsteadOfWaiting) {
    // Held by pointer so that the test can destroy the unit while the link is still open.
    auto unit = std::make_unique<FakeFlashUnit>();
    RecordingView view;
    std::atomic<bool> stop{false};
    SerialUnitLink link(view, stop);
    ASSERT_EQ(link.openPort(unit->slavePath(), false), SerialUnitLink::OpenResult::Open);
    EXPECT_FALSE(link.lineClosed());
    unit.reset(); // the adapter is pulled: the other end of the line is gone
    EXPECT_TRUE(waitFor([&] { return link.lineClosed(); })) << "the receiver tells the hang-up at once";
    // On a second thread, because a write that waited here would hang the test.
    auto result = std::async(std::launch::async, [&] { return link.writeByte('x'); });
    ASSERT_EQ(result.wait_for(3s), std::future_status::ready);
    // Nobody raised stop, so the result must be Failed and not Stopped.
    EXPECT_EQ(result.get(), WriteResult::Failed);
    link.closePort();
}

TEST(SerialTransfer, EveryWaitAfterAnEraseHasATimeOutOfItsOwn) {
    // The command line's silence time-out, shortened; the unit's lateness stays inside it.
    constexpr auto kLimit = 300ms;
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "page.hex", ":0400000001020304F2\r\n:00000001FF\r\n");
    testsupport::writeFile(dir / "one.pg", (dir / "page.hex").string() + "\n");
    struct Case {
        const char* name;
        std::chrono::milliseconds replyLate, promptLate;
        bool silentAfterErase;
    };
    // In the first case the two delays add up to 400 ms, more than the 300 ms limit, though each
    // alone is below it. It passes only if the wait for the prompt starts a time-out of its own.
    for (const Case& c : {Case{"erase reply and prompt 200 ms late", 200ms, 200ms, false},
                          Case{"silent after an erase reply 200 ms late", 200ms, 0ms, true}}) {
        SCOPED_TRACE(c.name);
        FakeFlashUnitKnobs k;
        k.eraseReply = "B.OK\r\n"; // six bytes and no prompt: the erase wait ends by its count
        k.eraseReplyLate = c.replyLate;
        k.erasePromptLate = c.promptLate;
        if (c.silentAfterErase) k.silentFrom = '\r'; // the CR that closes the erase
        FakeFlashUnit unit(k);
        RecordingView view;
        std::atomic<bool> stop{false};
        TransferRequest r = request(unit, (dir / "one.pg").string(), false);
        r.job.silenceLimit = kLimit;
        const bool done = RunTransfer(r, view, stop);
        const auto ended = std::chrono::steady_clock::now();
        // Copies the lists out of the model, so the checks below need no further access to it.
        auto [erased, written, wentWrong] = unit.withModel([](fakes::FakeFlashUnitModel& m) {
            return std::tuple(m.erasedPages(), m.writtenPages(), m.wentWrong());
        });
        EXPECT_EQ(erased, std::vector<int>{0});
        if (!c.silentAfterErase) {
            EXPECT_TRUE(done) << (view.messages.empty() ? "" : view.messages[0].text);
            EXPECT_TRUE(view.messages.empty());
            EXPECT_EQ(written, std::vector<int>{0}) << "the erased page is written";
            continue;
        }
        EXPECT_FALSE(done);
        ASSERT_EQ(view.messages.size(), 1u);
        EXPECT_EQ(view.messages[0].text, "No reply from unit.");
        EXPECT_TRUE(written.empty());
        // The prompt's wait began only after the erase reply went out, and it ran its whole
        // time-out from there; and the silence ended the run by that time-out, not by anything
        // slower (the bound is loose: only the order is exact).
        const auto replySent = unit.lateAnswerSent();
        // Both times are optional and are read below, so they must be set first.
        ASSERT_TRUE(replySent && wentWrong);
        // A time-out counted from the erase command would end about 100 ms after the late reply,
        // well short of the limit.
        EXPECT_GE(ended - *replySent, kLimit);
        EXPECT_LT(ended - *wentWrong, 10 * kLimit);
    }
}
