// The printer error check against a fake printer: the status request, the message it shows and
// its answer for healthy, erroneous, silent and unreadable printers.
#include "app/link/ClassTVLCommandCommon.h"
#include "app/link/LinkTestSupport.h"
#include "app/link/ReplyFixtures.h"
#include "app/objects/TVL_Control.h"

#include <gtest/gtest.h>

using namespace linktest;

namespace {

// Starts from a healthy printer's fields and overwrites just the status (field 9) and the error
// items (field 10), so that a failing check can be put down to these two.
std::string statusReply(const std::string& status, const std::vector<std::string>& errors) {
    std::vector<std::string> fields = replies::healthyFields();
    fields[9] = status;
    fields[10] = replies::items(errors);
    return replies::groupInformation("00", fields);
}

// The parameter is the kind of line the printer is reached by; every test body runs once for each
// line its suite is instantiated with.
class ErrorCheck : public ::testing::TestWithParam<FakePrinter::Line> {
  protected:
    // An empty reply scripts no answer at all, which makes the printer silent rather than
    // answering with nothing. callerText is taken by value, so the check works on a copy of its
    // own.
    bool check(const std::string& reply, std::string callerText = "") {
        if (!reply.empty()) fx.printer.On(Command("Z9"), Answer::Bytes(reply));
        return TVL_Control::ControlPrinterErrors(fx.link, fx.general, nullptr, callerText, nullptr);
    }
    // A reference to the recorded boxes themselves, so clear() on it really empties the record
    // between cases.
    std::vector<RemarkRequest>& boxes() { return fx.ui().remarks; }

    LinkFixture fx{GetParam()};
};

// A waiting window is created even for a healthy printer; what counts is that it is no longer
// shown when the check returns.
TEST_P(ErrorCheck, AHealthyPrinterPassesWithoutABox) {
    EXPECT_TRUE(check(statusReply("S0,Ready", {})));
    EXPECT_EQ(fx.printer.Received(), Command("Z9")) << "only the status request is sent";
    EXPECT_TRUE(boxes().empty());
    ASSERT_FALSE(fx.ui().waitingWindows.empty());
    EXPECT_FALSE(fx.ui().waitingWindows.back()->shown);
}

TEST_P(ErrorCheck, ThreeErrorsAreListedJoinedByCommas) {
    EXPECT_FALSE(check(statusReply("S6117,Error", {"e1", "e2", "e3"})));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].line1, AllTexts::GetText(373));
    EXPECT_EQ(boxes()[0].line2, "e1,e2,e3");
}

// No answer is scripted, so the check runs into its time-out. The first line is the same as for an
// unreadable reply; the second tells the two apart, text 1500 here against 2230 there.
TEST_P(ErrorCheck, ASilentPrinterEndsAfterTheTimeOut) {
    EXPECT_FALSE(check(""));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].line1, AllTexts::GetText(2501));
    EXPECT_EQ(boxes()[0].line2, AllTexts::GetText(1500));
}

// Runs the tests above over both TCP and the pseudo terminal, with the line's name as suffix of
// the test name.
INSTANTIATE_TEST_SUITE_P(Lines, ErrorCheck, ::testing::Values(FakePrinter::Line::Tcp, FakePrinter::Line::Pty),
                         [](const auto& info) { return std::string(lineName(info.param)); });

// Adds nothing but a suite name: TEST_P bodies belong to the suite they name, so those below can
// be instantiated for TCP alone while still using the fixture's helpers.
class ErrorCheckTcp : public ErrorCheck {};

TEST_P(ErrorCheckTcp, MessageCases) {
    struct Case {
        const char* what;
        std::string status;
        std::vector<std::string> errors;
        std::string callerText;
        std::string line2;
    };
    // An error status without items still brings a box, with an empty second line. A caller's text
    // takes the place of the item list, so e1 does not appear. The last case has a different
    // status code and counts as an error with text 309 in its status text.
    const std::vector<Case> cases = {
        {"error status, no items", "S6117,Error", {}, "", ""},
        {"the caller's text replaces the list", "S6117,Error", {"e1"}, "Image 3",
         AllTexts::GetText(2561) + ": Image 3"},
        {"status text holding text 309", "S5," + AllTexts::GetText(309), {"x"}, "", "x"},
    };
    for (const Case& c : cases) {
        // Boxes and script are emptied for each case; a box left from the case before would break
        // the count of one.
        boxes().clear();
        fx.printer.ClearScript();
        EXPECT_FALSE(check(statusReply(c.status, c.errors), c.callerText)) << c.what;
        ASSERT_EQ(boxes().size(), 1u) << c.what;
        EXPECT_EQ(boxes()[0].line1, AllTexts::GetText(373)) << c.what;
        EXPECT_EQ(boxes()[0].line2, c.line2) << c.what;
    }
}

TEST_P(ErrorCheckTcp, OnlyErrorsEndingBefore999AreListed) {
    // Items of 5 characters take 7 with their ETX and EOT: the 142nd ends at 994, the 143rd at
    // 1001. Shift by 4 so that an item ends exactly at 998.
    std::vector<std::string> errors = {"abcdefghi"}; // ends at 11
    while (errors.size() < 141) errors.push_back("xxxxx");
    // 11 + 140 * 7 = 991; the next item of 5 ends at 998, the one after at 1005.
    errors.push_back("last5");
    // Would end at 1005, past the limit, while last5 at 998 is the last one that fits.
    errors.push_back("after");
    EXPECT_FALSE(check(statusReply("S6117,Error", errors)));
    ASSERT_EQ(boxes().size(), 1u);
    const std::string& listed = boxes()[0].line2;
    // Searched with its comma, which shows that the item was joined to the list as a whole item.
    EXPECT_NE(listed.find(",last5"), std::string::npos);
    EXPECT_EQ(listed.find("after"), std::string::npos);
}

// The first reply ends in OK and a line feed but has no frame; the second is framed correctly but
// has two fields, so there is no field 9 to read a status from. Neither may be taken for a healthy
// printer.
TEST_P(ErrorCheckTcp, AReplyWithoutAStatusIsNoPass) {
    for (const std::string& reply : {std::string("garbage OK\n"), replies::groupInformation("00", {"TX-200", "5.12"})}) {
        boxes().clear();
        fx.printer.ClearScript();
        EXPECT_FALSE(check(reply)) << reply;
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].line1, AllTexts::GetText(2501));
        EXPECT_EQ(boxes()[0].line2, AllTexts::GetText(2230));
    }
}

TEST_P(ErrorCheckTcp, SilentCheckKeepsTheTextInTheRecord) {
    fx.printer.On(Command("Z9"), Answer::Bytes(statusReply("S6117,Error", {"e1", "e2"})));
    ClassTVLCommandCommon record;
    std::string text;
    // Flags here are numbers: -1 means yes and 0 means no.
    int16_t silent = -1;
    EXPECT_FALSE(TVL_Control::ControlPrinterErrorsWithCommand(fx.link, fx.general, nullptr, text, nullptr, &record,
                                                              silent));
    EXPECT_EQ(record.stAllErrors, "e1,e2");
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(fx.ui().waitingWindows.empty()) << "no waiting window when silent";

    // Without a record the call fails and still shows no box, although silent is 0 this time. A
    // caller cannot count on the user having seen a message.
    int16_t loud = 0;
    EXPECT_FALSE(TVL_Control::ControlPrinterErrorsWithCommand(fx.link, fx.general, nullptr, text, nullptr, nullptr,
                                                              loud))
        << "no record, no pass";
    EXPECT_TRUE(boxes().empty());
}

// The link is pointed at a port nobody listens on, so the connection fails before a request is
// sent. The waiting window must be hidden on this path too.
TEST_P(ErrorCheckTcp, ALinkThatDoesNotOpenIsNoPass) {
    fx.link.cCommTcpIpPort.SetValues(FakePrinter::UnusedTcpPort(), "127.0.0.1");
    std::string text;
    EXPECT_FALSE(TVL_Control::ControlPrinterErrors(fx.link, fx.general, nullptr, text, nullptr));
    EXPECT_EQ(fx.printer.ReceivedCount(), 0u);
    ASSERT_FALSE(fx.ui().waitingWindows.empty());
    EXPECT_FALSE(fx.ui().waitingWindows.back()->shown);
}

INSTANTIATE_TEST_SUITE_P(Tcp, ErrorCheckTcp, ::testing::Values(FakePrinter::Line::Tcp),
                         [](const auto& info) { return std::string(lineName(info.param)); });

} // namespace
