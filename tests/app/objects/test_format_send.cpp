// Sending a format object and a variables file to a fake printer over both lines.
#include "app/link/CollectionVariables.h"
#include "app/link/LinkTestSupport.h"
#include "app/objects/ClassFormatCommon.h"
#include "app/objects/CollectionVariablesSend.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QStatusBar>

#include <filesystem>

using namespace linktest;

namespace {

// A separate constant, because "\x1b" directly followed by 0 in one literal would be read as a
// longer hex escape.
const std::string ESC = "\x1b";

// Each test runs once per line type, so an expected byte string has to hold for TCP and for the
// pseudo terminal alike.
class FormatSendOverBothLines : public ::testing::TestWithParam<FakePrinter::Line> {
  protected:
    std::string writeProgramFile(const std::string& name, const std::string& bytes) {
        const std::string path = Software::GetAppPath() + name;
        testsupport::writeFile(path, bytes);
        return path;
    }
    // Sending may write its converted text to TVL.TMP in the program folder. The tests use this to
    // check that nothing is left there afterwards.
    bool tempFileLeft() const { return std::filesystem::exists(Software::GetAppPath() + "TVL.TMP"); }

    LinkFixture fx{GetParam()};
    FakePrinter& printer = fx.printer;
};

TEST_P(FormatSendOverBothLines, VariablesFileGoesOutAsPrinterTextWithTheLinkOpenedAndClosed) {
    const std::string file =
        writeProgramFile("Esc_ZX.Req", ESC + "0XSYSSPEED 150\r\n" + ESC + "0XSYSLANG 2\r\nOK\n");
    CollectionVariables variables;
    variables.Initialize_All_Variables(file, CollectionVariables::kSystemVariables);

    QMainWindow window;
    // The window is passed to the send so that status texts are produced. A send without a window
    // records none, as the binary test shows.
    auto* bar = new QStatusBar(&window); // owned by the window
    bar->setObjectName("StatusBar_Hrz");
    window.setStatusBar(bar);

    EXPECT_TRUE(SendTheVariables(variables, -1, &window, nullptr, &fx.link, &fx.general));
    // Compared with the file, each CR LF has become LF, the closing OK LF is gone, and one CR LF
    // ends the whole transmission.
    const std::string expected = ESC + "0XSYSSPEED 150\n" + ESC + "0XSYSLANG 2\n\r\n";
    ASSERT_TRUE(printer.WaitForReceived(expected.size(), 2000ms));
    EXPECT_EQ(printer.Received(), expected);
    EXPECT_FALSE(tempFileLeft());
    ASSERT_FALSE(fx.ui().statusTexts.empty());
    // Only the last text matters here: the status must be back at OFF once the link is closed.
    EXPECT_EQ(fx.ui().statusTexts.back(), "OFF:");
    ASSERT_FALSE(fx.ui().waitingWindows.empty());
    EXPECT_FALSE(fx.ui().waitingWindows.back()->shown);
    EXPECT_TRUE(fx.ui().remarks.empty());
}

TEST_P(FormatSendOverBothLines, BinarySendOnAnOpenLinkSendsTheFileItself) {
    // The length 5 is given explicitly because the block starts with a zero byte, at which a plain
    // C string would end. The other bytes, 0x80 and the CR LF, would show a conversion if one took
    // place.
    const std::string bytes = ESC + "0FNAME\r\n" + std::string("\x00\x01\x80\r\n", 5) + "OK\n";
    const std::string file = writeProgramFile("LOGO.FRM", bytes);
    ClassFormatCommon format;
    format.Initialize_All_Format("LOGO.FRM", file, 0);
    ASSERT_TRUE(fx.open());
    // The first 0 leaves opening and closing to the caller, so the link was opened above and both
    // link pointers can be null. The last -1 sends the file as it is, including its OK LF.
    EXPECT_TRUE(format.SendTheFormat(0, nullptr, nullptr, nullptr, nullptr, -1));
    ASSERT_TRUE(printer.WaitForReceived(bytes.size(), 2000ms));
    EXPECT_EQ(printer.Received(), bytes);
    EXPECT_FALSE(tempFileLeft());
    EXPECT_TRUE(fx.ui().statusTexts.empty()) << "no window, no status text";
}

TEST_P(FormatSendOverBothLines, CancelledSendIsReportedAndFalse) {
    // 400 KiB keeps the send busy long enough for the 5 ms timer below to fall into it.
    const std::string file = writeProgramFile("BIG.FRM", std::string(400 * 1024, 'x'));
    ClassFormatCommon format;
    format.Initialize_All_Format("BIG.FRM", file, 0);
    ASSERT_TRUE(fx.open());
    // The timer can only fire while the send lets Qt handle events, and it sets the flag the send
    // looks at between its writes. The check for an empty list avoids back() on a vector without
    // elements.
    QTimer::singleShot(5ms, [this] {
        if (!fx.ui().waitingWindows.empty()) fx.ui().waitingWindows.back()->canceled = true;
    });
    EXPECT_FALSE(format.SendTheFormat(0, nullptr, nullptr, nullptr, nullptr, -1));
    ASSERT_EQ(fx.ui().remarks.size(), 1u);
    EXPECT_EQ(fx.ui().remarks[0].line1, AllTexts::GetText(1837));
    // Some bytes may already be out when the cancel is seen, so the test asks for fewer than the
    // whole file and not for zero.
    EXPECT_LT(printer.ReceivedCount(), 400u * 1024u);
}

INSTANTIATE_TEST_SUITE_P(Lines, FormatSendOverBothLines,
                         ::testing::Values(FakePrinter::Line::Tcp, FakePrinter::Line::Pty),
                         [](const auto& info) { return std::string(lineName(info.param)); });

TEST(FormatSend, ALinkThatDoesNotOpenSendsNothing) {
    LinkFixture fx(FakePrinter::Line::Tcp, 300ms);
    fx.link.cCommTcpIpPort.SetValues(FakePrinter::UnusedTcpPort(), "127.0.0.1");
    ClassFormatCommon format;
    format.Initialize_All_Format("F1", "", 0);
    // The text is set directly and no file is named, so the link is the only thing left that can
    // fail.
    format.FormatTextToEdit = "A\n";
    EXPECT_FALSE(format.SendTheFormat(-1, nullptr, nullptr, &fx.link, &fx.general, 0));
    EXPECT_EQ(fx.printer.ReceivedCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(Software::GetAppPath() + "TVL.TMP"));
    ASSERT_FALSE(fx.ui().waitingWindows.empty());
    // The waiting window was created before the link failed, and it has to be hidden again on this
    // path too.
    EXPECT_FALSE(fx.ui().waitingWindows.back()->shown);
}

TEST(FormatSend, AVariablesFileThatCannotBeReadIsNotSent) {
    LinkFixture fx(FakePrinter::Line::Tcp);
    CollectionVariables variables;
    // This file is not written anywhere in the test. No connection is made, so the file is read
    // before the link is opened.
    variables.Initialize_All_Variables(Software::GetAppPath() + "Esc_ZY.Req",
                                       CollectionVariables::kMechanicalVariables);
    EXPECT_FALSE(SendTheVariables(variables, -1, nullptr, nullptr, &fx.link, &fx.general));
    EXPECT_EQ(fx.printer.Connections(), 0);
}

} // namespace
