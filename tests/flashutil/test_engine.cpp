// The transfer sequence against the unit model, byte for byte.
#include "FlashTestSupport.h"
#include "flashutil/LadrinSettings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <future>

using namespace ladrin;
using namespace flashtest;
using namespace std::chrono_literals;
using fakes::FakeFlashUnitKnobs;

namespace {

// Runs the transfer engine against an in-memory unit model and compares what the model took in,
// byte for byte, and what the view was told. A test sets knobs for the model's answers, builds a
// link with make(), starts a job with run(), and then reads link, view and stop. These three live
// in the fixture, so a loop over cases has to replace the link, reset the view, and clear stop
// where an earlier case may have set it. A job with no silence limit can wait until an answer or
// stop comes, so tests of such waits run it on a second thread and bound the wait themselves.
const std::string kEsc = "\x1b";
// The 13 bytes that open a session: one space, ESC B, then ESC 1 five times. Tests that compare
// the whole wire begin with it. It must stay below kEsc, because namespace-scope strings in one
// file are built in order of definition.
const std::string kConnect =
    " " + kEsc + "B" + kEsc + "1" + kEsc + "1" + kEsc + "1" + kEsc + "1" + kEsc + "1";
// Two records carry data bytes: 01 02 03 04 and the 00 0A of the extended address. The record
// checksums hold, e.g. 04+01+02+03+04 = 0x0E and 0x0E + 0xF2 = 0x100. Changing a data byte also
// changes the 0x14 expected by the unit sum test.
const std::string kHex = ":0400000001020304F2\r\n:02000004000AF0\r\n:00000001FF\r\n";
// The same three records as they reach the unit: each CR LF has become a single LF.
const std::string kHexSent = ":0400000001020304F2\n:02000004000AF0\n:00000001FF\n";

class EngineTest : public ::testing::Test {
  protected:
    // A new link brings a new model, so the received bytes, loads and page lists start empty. View
    // and stop are left as they were.
    void make(FakeFlashUnitKnobs knobs = {}) { link = std::make_unique<MemoryUnitLink>(std::move(knobs)); }
    // Builds a default link only when the test made none, so knobs set through make() stay in
    // force. The engine is new for each call, while link, view and stop are shared by reference
    // and keep their state afterwards.
    bool run(TransferJob job, DebugLog* log = nullptr) {
        if (!link) make();
        TransferEngine engine(*link, view, stop, log, noPause);
        return engine.runTransferSequence(job);
    }
    // Leaves silenceLimit at its default, which sets no time-out: a test in which the unit may
    // fall silent must set a limit or raise stop. The access word is filled in for user files too,
    // though it never shows in the bytes expected for them.
    TransferJob userJob(const std::string& path) {
        TransferJob j;
        j.path = path;
        j.transferMode = kModeUserFile;
        j.accessWord = "Wmarkotunes";
        return j;
    }
    // Returns the full path, which paged projects need, since they refuse relative page paths.
    std::string file(const std::string& name, const std::string& bytes) {
        testsupport::writeFile(dir / name, bytes);
        return (dir / name).string();
    }
    std::string wire() const { return link->model.receivedText(); }
    // Keeps just the texts, without captions. Comparing with a one-element vector therefore checks
    // that exactly one message came as well as what it said.
    std::vector<std::string> messageTexts() const {
        std::vector<std::string> t;
        for (const auto& m : view.messages)
            t.push_back(m.text);
        return t;
    }

    testsupport::TempDir dir;
    std::unique_ptr<MemoryUnitLink> link;
    RecordingView view;
    // Atomic because tests raise it from their own thread while the job runs on another. The
    // engine writes it too: a refused permission leaves it true.
    std::atomic<bool> stop{false};
};

} // namespace

TEST_F(EngineTest, UserHexFileGoesOutByteForByteAndTheSpeedFollowsTheAnswerToF) {
    struct Case {
        char answer;
        bool fastAllowed;
        bool fast;
    };
    for (const Case& c :
         {Case{'f', true, true}, Case{'>', true, false}, Case{'\0', true, false}, Case{'f', false, false}}) {
        FakeFlashUnitKnobs k;
        k.speedAnswer = c.answer;
        make(k);
        view.reset();
        auto job = userJob(file("app.hex", kHex));
        job.fastAllowed = c.fastAllowed;
        // A NUL answer is shown as '0', so the trace text has no NUL in it.
        SCOPED_TRACE(std::string("answer ") + (c.answer ? c.answer : '0') +
                     (c.fastAllowed ? "" : " slow forced"));
        ASSERT_TRUE(run(job));
        // 'F' is sent whenever the fast speed is allowed, but the ESC after it only when the unit
        // answers 'f'. With '>' the part is a lone "F", and with the slow speed forced nothing is
        // sent.
        std::string speedPart = c.fastAllowed ? (c.answer == 'f' ? "F" + kEsc : "F") : "";
        // A user file's whole session: the permission query R0F, the identification query z, the
        // optional speed part, the load L with the file, '!' to write the flash, and the closing
        // bytes. Comparing the full string also catches bytes sent twice or out of order.
        std::string expected =
            kConnect + "R0Fz" + speedPart + "L" + kHexSent + kEsc + "!" + kEsc + kEsc + "M" + kEsc + " Q";
        EXPECT_EQ(wire(), expected);
        // Stops here if no load was recorded, because the next line indexes the first one.
        ASSERT_EQ(link->model.loads().size(), 1u);
        EXPECT_EQ(link->model.loads()[0], kHexSent);
        EXPECT_EQ(view.unitType, "KDX");
        EXPECT_EQ(view.steps.back(), "Done");
        EXPECT_TRUE(view.messages.empty());
        // After the switch every byte goes at 115200; without it every byte at 9600.
        const auto& rec = link->model.received();
        auto firstFast = std::find_if(rec.begin(), rec.end(), [](auto& r) { return r.speed == 115200; });
        if (c.fast) {
            ASSERT_NE(firstFast, rec.end());
            // The connect bytes fill 0 to 12, and R, 0, F, z, F fill 13 to 17, so the first fast
            // byte is number 18. The 'F' itself still goes at the old speed, as the unit has not
            // agreed yet.
            EXPECT_EQ(firstFast - rec.begin(), static_cast<long>(kConnect.size() + 5))
                << "from the ESC after 'F'";
            EXPECT_TRUE(std::all_of(firstFast, rec.end(), [](auto& r) { return r.speed == 115200; }));
        } else {
            EXPECT_EQ(firstFast, rec.end());
        }
    }
}

// A known letter selects a fixed name. An unknown one, here 'Q', is shown as the raw reply with
// its line end. The NUL letter stands for an old unit, which gets the combined name and still
// takes a user file.
TEST_F(EngineTest, UnitTypeFromTheAnswerToZ) {
    struct Case {
        char letter;
        const char* shown;
    };
    for (const Case& c : {Case{'G', "MOLTA"}, Case{'H', "HVKDX"}, Case{'P', "KDX"}, Case{'S', "KXRN"},
                          Case{'Q', "Q\r\n"}, Case{'\0', "KDX/KXRN"}}) {
        FakeFlashUnitKnobs k;
        k.typeLetter = c.letter;
        make(k);
        view.reset();
        EXPECT_TRUE(run(userJob(file("a.hex", kHex))));
        EXPECT_EQ(view.unitType, c.shown);
        // An old unit is never asked to switch speed.
        EXPECT_EQ(wire().find("zF") != std::string::npos, c.letter != '\0') << c.shown;
    }
}

// The blank line in the project leaves page 1 unused. Both used pages are erased before the first
// is written, so the wire shows erase 0, erase 2, write 0, write 2, not erase and write in pairs.
TEST_F(EngineTest, PagedProjectsEraseThenWriteEachUsedPage) {
    struct Case {
        const char* name;
        bool legacy;
        bool newUnit;
        // The start of this reply decides how the erase is closed: after "C." an 'a' and a CR
        // follow, after the other replies here a CR alone.
        std::string eraseReply;
        std::string afterErase; // what follows 'E'
    };
    const Case cases[] = {
        {"new project, new unit, B.", false, true, "B.OK>", "\r"},
        {"new project, new unit, C.", false, true, "C.ER>", "a\r"},
        {"new project, new unit, neither", false, true, "E.OK>", "\r"},
        {"legacy project, new unit", true, true, "E.OK>", "\r"},
        {"new project, old unit", false, false, "C.>", "a\r"},
    };
    const std::string page0 = file("common.hex", kHex);
    // Holds other data than page 0, so loads sent to the wrong page would not match.
    const std::string page2 = file("p2.hex", ":0100000055AA\n:00000001FF\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFlashUnitKnobs k;
        k.eraseReply = c.eraseReply;
        k.typeLetter = c.newUnit ? 'S' : '\0';
        make(k);
        view.reset();
        // The line's position gives the page number: after the optional Legacy line come page 0,
        // an empty page 1 and page 2.
        std::string project = (c.legacy ? "Legacy\n" : "") + page0 + "\n\n" + page2 + "\n";
        ASSERT_TRUE(run(userJob(file("proj.PG", project))));
        // Page commands use 'b' only when unit and project are both new. A legacy project on a new
        // unit, or a new project on an old unit, falls back to 'a'.
        const std::string letter = c.newUnit && !c.legacy ? "b" : "a";
        // For the first case this gives Pb00E CR, Pb02E CR, then Pb00L with its file and Pb02L
        // with its file, each load closed by ESC ! ESC.
        const std::string pages = "P" + letter + "00E" + c.afterErase + "P" + letter + "02E" + c.afterErase +
                                  "P" + letter + "00L" + kHexSent + kEsc + "!" + kEsc + "P" + letter + "02L" +
                                  ":0100000055AA\n:00000001FF\n" + kEsc + "!" + kEsc;
        EXPECT_NE(wire().find(pages), std::string::npos) << wire();
        EXPECT_EQ(link->model.erasedPages(), (std::vector<int>{0, 2}));
        EXPECT_EQ(link->model.writtenPages(), (std::vector<int>{0, 2}));
        EXPECT_EQ(view.steps.back(), "Done");
    }
}

TEST_F(EngineTest, PagedProjectWithARelativePathNamesItsPageAndErasesNothing) {
    // Lines count from 0 and the blank one counts too, so the relative name on the third line is
    // page 2.
    auto job = userJob(file("proj.pg", file("c.hex", kHex) + "\n\nmyapp.hex\n"));
    EXPECT_FALSE(run(job));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].caption, "ERROR!");
    EXPECT_EQ(view.messages[0].text, "Page 2 file specification needs a full path!");
    EXPECT_TRUE(link->model.erasedPages().empty());
    // The session was already open when the path was refused, so the unit still gets its quit. No
    // erase command went out before it.
    EXPECT_EQ(wire().back(), 'Q');
    EXPECT_EQ(wire().find('E'), std::string::npos);
}

// The word has to reach the unit but must show neither in the view nor in the debug log. The
// expected bytes also show that these modes skip the permission query and the speed switch, and
// quit without the space before Q that user files have.
TEST_F(EngineTest, OsAndTestLoadsSendTheAccessWordOnlyOnTheWire) {
    for (int mode : {kModeOsFile, kModeTestFile}) {
        FakeFlashUnitKnobs k;
        // Must equal the job's word, or the model does not report the access as opened.
        k.accessWord = "Vortex-91-q";
        make(k);
        view.reset();
        TransferJob job = userJob(file("os.hex", kHex));
        job.transferMode = mode;
        job.accessWord = "Vortex-91-q";
        job.silenceLimit = 5s; // nobody to press Stop at the end
        DebugLog log((dir / "KDXDBG.TXT").string());
        EXPECT_TRUE(run(job, &log));
        EXPECT_TRUE(link->model.accessOpened());
        const std::string load = mode == kModeOsFile ? "O" : "T";
        EXPECT_EQ(wire(),
                  kConnect + "zVortex-91-q\r" + load + kHexSent + kEsc + "!" + kEsc + "X" + kEsc + "Q");
        // Searches for the first part of the word, so a shortened or split display of it is caught
        // as well.
        EXPECT_EQ(view.allShown().find("Vortex"), std::string::npos);
        EXPECT_EQ(testsupport::readFile(dir / "KDXDBG.TXT").find("Vortex"), std::string::npos);
        EXPECT_TRUE(
            view.stepSeen(mode == kModeOsFile ? "Writing OS File to Flash" : "Writing Test File to Flash"));
    }
}

TEST_F(EngineTest, OsLoadWaitsForStopAfterTheUnitIsDone) {
    make();
    TransferJob job = userJob(file("os.hex", kHex));
    job.transferMode = kModeOsFile;
    // The lambda holds job by reference. A future from std::async joins its thread when destroyed,
    // and result is destroyed before job, so the reference stays valid even if an ASSERT leaves
    // the test early.
    auto result = std::async(std::launch::async, [&] { return run(job); });
    EXPECT_EQ(result.wait_for(300ms), std::future_status::timeout);
    // At this point Stop counts as success, because the load is already complete. In the waits of
    // the earlier steps it makes the run return false.
    stop = true;
    ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(result.get());
}

TEST_F(EngineTest, OldUnitCannotTakeOsOrTestFiles) {
    FakeFlashUnitKnobs k;
    k.typeLetter = '\0';
    make(k);
    TransferJob job = userJob(file("os.hex", kHex));
    job.transferMode = kModeOsFile;
    EXPECT_FALSE(run(job));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].caption, "Error!");
    EXPECT_EQ(view.messages[0].text, "This Unit unable to update specified file type!");
    // The refusal comes straight after the identification query: neither the access word nor a
    // load command goes to an old unit, and the session is still closed.
    EXPECT_EQ(wire(), kConnect + "z" + kEsc + " Q");
}

// The value has to begin with 74: "7412" passes with further digits, while "47" has the same
// digits in the wrong order and is refused.
TEST_F(EngineTest, PermissionDecidesWhetherAnythingIsLoaded) {
    struct Case {
        const char* value;
        bool passes;
    };
    for (const Case& c : {Case{"74", true}, Case{"7412", true}, Case{"70", false}, Case{"47", false}}) {
        FakeFlashUnitKnobs k;
        k.permission = c.value;
        make(k);
        view.reset();
        // A refused case leaves stop true, and the next run would then end before it did anything.
        stop = false;
        EXPECT_EQ(run(userJob(file("a.hex", kHex))), c.passes) << c.value;
        // 'L' is the load command and occurs nowhere else in this exchange, so its absence means
        // that no load was begun.
        EXPECT_EQ(wire().find('L') != std::string::npos, c.passes) << c.value;
        if (!c.passes) {
            EXPECT_EQ(messageTexts(), std::vector<std::string>{"Flash write disabled."});
            EXPECT_TRUE(stop);
        }
    }
}

// Each case places one code at one point of the sequence. The code selects the message, and the
// point decides how the session ends.
TEST_F(EngineTest, ErrorRepliesFailTheStepWithTheirMessage) {
    using At = FakeFlashUnitKnobs::At;
    struct Case {
        const char* code;
        At at;
        const char* message;
    };
    const Case cases[] = {
        {"X 00", At::LoadCommand, "Write not allowed."},
        {"X 01", At::AfterData, "Improper EOL or BOL."},
        {"X 02", At::AfterData, "ABORT detected or\nimproper ASCII in line header."},
        {"X 03", At::WriteCommand, "ABORT detected orimproper ASCII in line."},
        {"X 04", At::AfterData, "Checksum improper."},
    };
    for (const auto& c : cases) {
        FakeFlashUnitKnobs k;
        k.errorCode = c.code;
        k.errorAt = c.at;
        make(k);
        view.reset();
        EXPECT_FALSE(run(userJob(file("a.hex", kHex)))) << c.code;
        EXPECT_EQ(messageTexts(), std::vector<std::string>{c.message}) << c.code;
        EXPECT_FALSE(view.stepSeen("Done")) << c.code;
        // A failed load ends with the quit step; a failed write just ends.
        EXPECT_EQ(wire().substr(wire().size() - 2) == " Q", c.at != At::WriteCommand) << c.code;
    }
}

// The engine compares its own sum over the data bytes with the number the unit reports. A bare
// acknowledgement fails although the sum was right, because it brings no number to compare, and
// the message then shows '?' in its place.
TEST_F(EngineTest, UnitSumDecidesTheLoad) {
    struct Case {
        bool rightSum;
        bool bareAck;
        std::string message;
    };
    // 01+02+03+04 + 00+0A = 0x14
    for (const Case& c :
         {Case{true, false, ""}, Case{false, false, "Checksum error.\rExpected 0x14, Got 0x15"},
          Case{true, true, "Checksum error.\rExpected 0x14, Got 0x?"}}) {
        FakeFlashUnitKnobs k;
        k.rightSum = c.rightSum;
        k.bareAck = c.bareAck;
        make(k);
        view.reset();
        EXPECT_EQ(run(userJob(file("a.hex", kHex))), c.message.empty());
        if (!c.message.empty()) {
            EXPECT_EQ(messageTexts(), std::vector<std::string>{c.message});
            EXPECT_EQ(wire().find('!'), std::string::npos) << "nothing written to flash";
        }
    }
}

// None of the texts occurs in the input, so each wait ends by its count. For '>' and "OK" that is
// accepted; for the RDY, WRT and ACK texts it is an error with a message.
TEST_F(EngineTest, CountRunningOutFailsOnlyWhereAnAnswerIsAwaited) {
    struct Case {
        std::string text;
        std::size_t count;
        bool met;
    };
    for (const Case& c : {Case{" RDY. ", 80, false}, Case{"RDY. ", 80, false}, Case{"WRT..", 80, false},
                          Case{"ACK", 80, false}, Case{"ACK ", 80, false}, Case{">", 80, true},
                          Case{">", 20, true}, Case{">", 6, true}, Case{"OK", 80, true}}) {
        // A case takes only its count from the link, e.g. 80 of 100 bytes, so the rest would run
        // into the next case without a new link.
        make();
        view.reset();
        // More bytes than the largest count, so a wait never runs dry before its count is reached.
        link->inject(std::string(100, 'x'));
        TransferEngine engine(*link, view, stop, nullptr, noPause);
        EXPECT_EQ(engine.expectText(c.text, c.count), c.met) << c.text;
        EXPECT_EQ(engine.replyBuffer().size(), c.count);
        EXPECT_EQ(view.messages.empty(), c.met) << c.text;
        if (!c.met) {
            EXPECT_EQ(view.messages[0].text, "Unexpected reply from unit");
        }
    }
}

TEST_F(EngineTest, LongRecordsAndCommentLinesGoWhole) {
    // 255 bytes of 0xAA: a line of 521 characters. 0xFF + 255 * 0xAA = 0xAA55, so the checksum is 0xAB.
    std::string hex = "; built for line 4\n:FF000000" + std::string(510, 'A') + "AB\n:00000001FF\n";
    make();
    EXPECT_TRUE(run(userJob(file("long.hex", hex))));
    ASSERT_EQ(link->model.loads().size(), 1u);
    // The load equals the file text, comment line included: lines that are no records go to the
    // unit too, and a long record is not cut.
    EXPECT_EQ(link->model.loads()[0], hex);
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(EngineTest, EveryWaitEndsAtStopOrAtTheCommandLineSilence) {
    // The unit goes quiet on receiving this byte: each one leaves the sequence in another wait.
    struct Case {
        const char* wait;
        unsigned char quietFrom;
        int mode;
    };
    // Each byte is the first one sent in its step: ':' opens the first HEX line, and 'W' the
    // access word from userJob(), which is sent only in the OS mode.
    const Case cases[] = {{"connect rounds", ' ', kModeUserFile}, {"permission", 'R', kModeUserFile},
                          {"identification", 'z', kModeUserFile}, {"load answer", 'L', kModeUserFile},
                          {"unit's sum", ':', kModeUserFile},     {"flash write", '!', kModeUserFile},
                          {"access word", 'W', kModeOsFile}};
    for (const auto& c : cases) {
        for (bool commandLine : {false, true}) {
            SCOPED_TRACE(std::string(c.wait) + (commandLine ? " command line" : " stop"));
            FakeFlashUnitKnobs k;
            k.silentFrom = c.quietFrom;
            make(k);
            view.reset();
            // The stop round before this one left the flag raised.
            stop = false;
            TransferJob job = userJob(file("a.hex", kHex));
            job.transferMode = c.mode;
            // Without this the job has no time-out, so the other round can end only through stop;
            // its 200 ms check shows that the job was still waiting.
            if (commandLine) job.silenceLimit = 150ms;
            auto result = std::async(std::launch::async, [&] { return run(job); });
            if (!commandLine) {
                EXPECT_EQ(result.wait_for(200ms), std::future_status::timeout);
                stop = true;
            }
            ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
            EXPECT_FALSE(result.get());
            if (commandLine) {
                // A time-out is reported to the user, while a stop ends the job without a message.
                EXPECT_EQ(messageTexts(), std::vector<std::string>{"No reply from unit."});
            } else {
                EXPECT_TRUE(view.messages.empty());
            }
        }
    }
}

TEST_F(EngineTest, RefusedWriteEndsTheTransfer) {
    make();
    // Set after make(), because the flag belongs to the link that make() has just created.
    link->failWrites = true;
    EXPECT_FALSE(run(userJob(file("a.hex", kHex))));
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Unable to write to port"});
}

TEST_F(EngineTest, FileThatCannotBeReadOrIsNotSoundIsRefusedBeforeAnyByte) {
    // Folders named like transfer files: the path exists, yet it has to be reported just like a
    // missing file.
    std::filesystem::create_directories(dir / "folder.hex");
    std::filesystem::create_directories(dir / "folder.pg");
    const std::string good = file("good.hex", kHex);
    const std::string bad = file("bad.hex", ":0400000001020304F2\n:0400000001020304F3\n:00000001FF\n");
    struct Case {
        std::string path;
        int mode;
        std::string message;
    };
    const Case cases[] = {
        {(dir / "gone.hex").string(), kModeUserFile, "File " + (dir / "gone.hex").string() + " not found."},
        {(dir / "folder.hex").string(), kModeUserFile,
         "File " + (dir / "folder.hex").string() + " not found."},
        {(dir / "folder.pg").string(), kModeUserFile, "File " + (dir / "folder.pg").string() + " not found."},
        {(dir / "folder.hex").string(), kModeOsFile, "File " + (dir / "folder.hex").string() + " not found."},
        {bad, kModeUserFile, "Line 2 of " + bad + " is not a valid HEX record."},
        {bad, kModeTestFile, "Line 2 of " + bad + " is not a valid HEX record."},
        // Every page's file is read before the first page is erased.
        {file("pages.pg", good + "\n" + (dir / "folder.hex").string() + "\n"), kModeUserFile,
         "File " + (dir / "folder.hex").string() + " not found."},
        {file("pages2.pg", good + "\n\n" + bad + "\n"), kModeUserFile,
         "Line 2 of " + bad + " is not a valid HEX record."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        make();
        view.reset();
        TransferJob job = userJob(c.path);
        job.transferMode = c.mode;
        EXPECT_FALSE(run(job));
        EXPECT_EQ(messageTexts(), std::vector<std::string>{c.message});
        // File faults are found before the session is opened, unlike a relative page path, which
        // is refused only after the connect.
        EXPECT_EQ(wire(), "") << "the unit hears nothing, not even the wake-up";
    }
}

TEST_F(EngineTest, RefusalToThePermissionQueryIsReportedAtOnce) {
    FakeFlashUnitKnobs k;
    k.errorCode = "X 00";
    // The refusal arrives in place of the permission value, so the wait has to recognise an error
    // code as well as the value it asked for.
    k.errorAt = FakeFlashUnitKnobs::At::Permission;
    make(k);
    // Window mode has no time-out: only the refusal itself can end the wait.
    auto result = std::async(std::launch::async, [&] { return run(userJob(file("a.hex", kHex))); });
    ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(result.get());
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Write not allowed."});
    EXPECT_TRUE(stop) << "a refused permission ends the transfer";
    EXPECT_EQ(wire().find('L'), std::string::npos);
}

TEST_F(EngineTest, DebugLogHoldsSentAndTakenBytes) {
    make();
    DebugLog log((dir / "KDXDBG.TXT").string());
    ASSERT_TRUE(run(userJob(file("a.hex", kHex)), &log));
    // The log object is still open here, so its bytes have to reach the file without waiting for
    // the destructor.
    std::string text = testsupport::readFile(dir / "KDXDBG.TXT");
    EXPECT_EQ(text.substr(0, 6), " ~B~1~") << "ESC shows as ~";
    // The file's path stands on a line of its own in the log, whereas its records are left out.
    EXPECT_NE(text.find("\r\n" + (dir / "a.hex").string() + "\r\n"), std::string::npos);
    EXPECT_EQ(text.find(":0400"), std::string::npos) << "HEX lines are not logged";
    // The log writes a received LF as CR LF, so a CR LF from the unit shows as CR CR LF.
    EXPECT_NE(text.find("=74\r\r\n>"), std::string::npos) << "received bytes as they came";
}
