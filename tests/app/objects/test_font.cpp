// The font object: names and heights, the confirmation dialog driven by QTest, and what
// reaches a fake printer for raw and prepared fonts over both lines.
#include "app/core/TimeModule.h"
#include "app/link/LinkTestSupport.h"
#include "app/objects/ClassFont.h"
#include "app/objects/FontSFP.h"
#include "ModalDialogs.h"
#include "fakes/PrinterReplies.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace linktest;

namespace {

using Action = ScriptedUi::RemarkAnswer::Action;
// Kept apart from the text that follows it: a hex escape takes every hex digit after it, so
// "\x1b0A" in one literal would be read as a single escape.
const std::string ESC = "\x1b";

// Gives 5, 18, 31, 44 and so on. As 13 and 256 share no factor, any 256 bytes in a row hold every
// byte value once, including zero, ESC, CR and LF, so data changed or cut at a control character
// shows up.
std::string bytesOf(std::size_t count) {
    std::string data;
    for (std::size_t i = 0; i < count; ++i)
        data += static_cast<char>((i * 13 + 5) % 256);
    return data;
}

TEST(FontNames, IdentifierHeightAndLength) {
    coretest::ProgramFolder folder;
    // The size of this file is what the six-digit length field below is checked against.
    testsupport::writeFile(folder / "ARIAL12.SFP", std::string(51234, 'x'));
    struct Case {
        std::string name;
        std::string on10, noSpace, height;
    };
    // The name ends at its first dot and is padded with blanks or cut to ten characters; ".SFP",
    // with nothing before the dot, stays whole. A height is read from the digits ending the name
    // for SFP files, one digit being filled up to two (COUR5 gives 05). TTF files have 00 even
    // when the name ends in digits.
    const std::vector<Case> cases = {
        {"ARIAL12.SFP", "ARIAL12   ", "ARIAL12", "12"},
        {"COUR5.SFP", "COUR5     ", "COUR5", "05"},
        {"SANS99.SFP", "SANS99    ", "SANS99", "09"},
        {"ARIAL.SFP", "ARIAL     ", "ARIAL", "00"},
        {"X.SFP", "X         ", "X", "00"},
        {"ARIAL12.TTF", "ARIAL12   ", "ARIAL12", "00"},
        {"MY FONT.TTF", "MY FONT   ", "MY FONT", "00"},
        {"VERYLONGFONTNAME.SFP", "VERYLONGFO", "VERYLONGFO", "00"},
        {"ARIAL.BOLD.TTF", "ARIAL     ", "ARIAL", "00"},
        {".SFP", ".SFP      ", ".SFP", "00"},
    };
    for (const Case& c : cases) {
        ClassFont font;
        font.Initialize_All_Font(c.name, Software::GetAppPath(), "", 0);
        EXPECT_EQ(font.FontNameOn10, c.on10) << c.name;
        EXPECT_EQ(font.FontNameWithNoSpace, c.noSpace) << c.name;
        EXPECT_EQ(font.FontHeitghOn2, c.height) << c.name;
    }
    ClassFont printerFont;
    // A font named without file or folder: the height still comes from the name, but there is no
    // path and, lacking an extension, it counts as neither kind of font file.
    printerFont.Initialize_All_Font("TIMES24", "", "", -1);
    EXPECT_EQ(printerFont.FontHeitghOn2, "24");
    EXPECT_TRUE(printerFont.FullFileName.empty());
    EXPECT_FALSE(printerFont.IsItATTF() || printerFont.IsItASFP() || printerFont.IsItAGeneralFontTTF_SFP());

    ClassFont arial;
    arial.Initialize_All_Font("ARIAL12.SFP", Software::GetAppPath(), "", 0);
    EXPECT_EQ(arial.FontLengthOn6, "051234");
    // The line is ESC, 0A, the name on ten, the height on two and the length on six characters:
    // "ARIAL12   ", "12", "051234". The argument chooses the line end, CR LF for 0 and LF alone
    // for -1; the closing ESC comes after it.
    EXPECT_EQ(arial.GetCommandSendAFont_ESC_A_NN_HH_LL_ESC(0), ESC + "0AARIAL12   12051234\r\n" + ESC);
    EXPECT_EQ(arial.GetCommandSendAFont_ESC_A_NN_HH_LL_ESC(-1), ESC + "0AARIAL12   12051234\n" + ESC);
    ClassFont dotted;
    dotted.Initialize_All_Font(".SFP", Software::GetAppPath(), "", 0);
    EXPECT_EQ(dotted.FontLengthOn6, "") << "a name without extension has no length";
}

// The confirmation dialog as the user works it.
class FontDialog : public ::testing::Test {
  protected:
    // The folder member is constructed before this body runs, so both files are in place when the
    // fonts are initialised from them. One font is a soft font with height 12 in its name, the
    // other a TrueType font.
    FontDialog() {
        testsupport::writeFile(folder / "ARIAL12.SFP", "font");
        testsupport::writeFile(folder / "SANS.TTF", "font");
        soft.Initialize_All_Font("ARIAL12.SFP", Software::GetAppPath(), "", 0);
        outline.Initialize_All_Font("SANS.TTF", Software::GetAppPath(), "", 0);
    }
    coretest::ProgramFolder folder;
    ClassFont soft;
    ClassFont outline;
};

// A refused entry leaves the dialog open with the cursor at the start of the field, so the user
// can correct it; the same dialog then accepts the shortened name.
TEST_F(FontDialog, IdentifierOfTenIsTakenElevenKeepsTheDialogOpen) {
    FontSFP dialog;
    dialog.Initialise(soft);
    dialog.EnableChangeNumbers();
    dialog.show();
    dialog.IdentifierFont->clear();
    QTest::keyClicks(dialog.IdentifierFont, "ABCDEFGHIJK");
    QTest::mouseClick(dialog.CmdYES, Qt::LeftButton);
    EXPECT_FALSE(dialog.DisplayConfirmed);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.IdentifierFont->cursorPosition(), 0);
    // The refusal has put the cursor at 0, where Backspace deletes nothing. End must come first so
    // that the K is removed and ten characters remain.
    QTest::keyClick(dialog.IdentifierFont, Qt::Key_End);
    QTest::keyClick(dialog.IdentifierFont, Qt::Key_Backspace);
    QTest::mouseClick(dialog.CmdYES, Qt::LeftButton);
    EXPECT_TRUE(dialog.DisplayConfirmed);
    EXPECT_EQ(soft.FontNameOn10, "ABCDEFGHIJ");
    EXPECT_EQ(soft.FontHeitghOn2, "12");
    EXPECT_EQ(soft.FontNameWithNoSpace, "ARIAL12") << "the dialog changes only identifier and height";
}

TEST_F(FontDialog, SoftFontHeights) {
    struct Case {
        const char* typed;
        bool taken;
        const char* height;
    };
    // Heights from 1 to 99 are taken and stored on two digits, so 7 becomes 07. Zero, three
    // digits, letters and an empty field are refused. Text after leading digits is ignored: 12ABC
    // gives 12.
    for (const Case& c : {Case{"7", true, "07"}, Case{"07", true, "07"}, Case{"99", true, "99"},
                          Case{"0", false, ""}, Case{"100", false, ""}, Case{"AB", false, ""}, Case{"", false, ""},
                          Case{"12ABC", true, "12"}}) {
        // A copy for each case, because a confirmed dialog writes into the font it was initialised
        // with; the next case must start from ARIAL12 again.
        ClassFont font = soft;
        FontSFP dialog;
        dialog.Initialise(font);
        dialog.EnableChangeNumbers();
        dialog.show();
        dialog.HeightFont->clear();
        QTest::keyClicks(dialog.HeightFont, c.typed);
        QTest::mouseClick(dialog.CmdYES, Qt::LeftButton);
        EXPECT_EQ(dialog.DisplayConfirmed, c.taken) << c.typed;
        if (c.taken) {
            EXPECT_EQ(font.FontHeitghOn2, c.height) << c.typed;
        } else {
            EXPECT_TRUE(dialog.isVisible()) << c.typed;
            // Without an active window, as on a machine with no window manager, Qt reports no
            // focus widget at all. That is accepted, and the cursor position below still shows
            // that the field was reset.
            EXPECT_TRUE(dialog.HeightFont->hasFocus() || QApplication::focusWidget() == nullptr) << c.typed;
            EXPECT_EQ(dialog.HeightFont->cursorPosition(), 0) << c.typed;
        }
    }
}

TEST_F(FontDialog, TrueTypeHeightIsNeverEditedAndSentAsZero) {
    FontSFP dialog;
    dialog.Initialise(outline);
    EXPECT_FALSE(dialog.IdentifierFont->isEnabled() && dialog.FrameCodes->isEnabled()) << "read-only until enabled";
    dialog.EnableChangeNumbers();
    EXPECT_FALSE(dialog.HeightFont->isEnabled());
    EXPECT_TRUE(dialog.CheckVector->isChecked());
    EXPECT_FALSE(dialog.CheckVector->isEnabled());
    // setText works on a disabled field, so 44 really stands there when the dialog is confirmed.
    // The height must come out as 00 all the same, not as what the field holds.
    dialog.HeightFont->setText("44");
    dialog.CmdYES_Click();
    EXPECT_TRUE(dialog.DisplayConfirmed);
    EXPECT_EQ(outline.FontHeitghOn2, "00");
    EXPECT_EQ(outline.FontNameOn10, "SANS      ");
}

// The three ways are the No button, the Escape key and closing the window. Each must leave the
// font with its padded name as it was before.
TEST_F(FontDialog, ClosingOtherwiseConfirmsNothing) {
    for (int way = 0; way < 3; ++way) {
        ClassFont font = soft;
        FontSFP dialog;
        dialog.Initialise(font);
        dialog.EnableChangeNumbers();
        dialog.show();
        if (way == 0) QTest::mouseClick(dialog.CmdNO, Qt::LeftButton);
        if (way == 1) QTest::keyClick(&dialog, Qt::Key_Escape);
        if (way == 2) dialog.close();
        EXPECT_FALSE(dialog.DisplayConfirmed) << way;
        EXPECT_EQ(font.FontNameOn10, "ARIAL12   ") << way;
    }
    // This dialog is never shown: button texts and accessible names must be set by the time
    // Initialise returns.
    FontSFP dialog;
    dialog.Initialise(soft);
    EXPECT_FALSE(dialog.CmdYES->text().isEmpty());
    EXPECT_FALSE(dialog.CmdNO->text().isEmpty());
    EXPECT_FALSE(dialog.IdentifierFont->accessibleName().isEmpty());
    EXPECT_FALSE(dialog.HeightFont->accessibleName().isEmpty());
}

class FontSend : public ::testing::TestWithParam<FakePrinter::Line> {
  protected:
    FontSend() {
        // Pauses are reported to this recorder, so a test can check how many there were and how
        // long each was.
        TimeModule::SetWaitRecorder([this](double seconds) { waits.push_back(seconds); });
    }
    // The recorder is static and captures this. It must be removed here, or a pause in a later
    // test would write into a destroyed fixture.
    ~FontSend() override { TimeModule::SetWaitRecorder({}); }
    // The name is appended without a separator, so GetAppPath has to end in one.
    std::string programFile(const std::string& name, const std::string& bytes) {
        const std::string path = Software::GetAppPath() + name;
        testsupport::writeFile(path, bytes);
        return path;
    }
    // The folder stays empty and the whole path is given instead, so the font is found by its path
    // and the name serves for the identifier and the kind.
    bool send(const std::string& name, const std::string& path) {
        ClassFont font;
        font.Initialize_All_Font(name, "", path, 0);
        return font.SendTheFont(-1, nullptr, nullptr, &fx.link, &fx.general);
    }
    LinkFixture fx{GetParam()};
    std::vector<double> waits;
};

TEST_P(FontSend, ARawSoftFontConfirmedUnchanged) {
    const std::string data = bytesOf(51234);
    const std::string path = programFile("ARIAL12.SFP", data);
    // Must exist before send is called: the dialog opens inside send, which goes on only once this
    // handler has pressed Yes.
    objtest::WhenShown<FontSFP> confirm([](FontSFP& dialog) { QTest::mouseClick(dialog.CmdYES, Qt::LeftButton); });
    EXPECT_TRUE(send("ARIAL12.SFP", path));
    EXPECT_EQ(confirm.shown, 1);
    const std::string expected = ESC + "0A" + "ARIAL12   " + "12" + "051234" + "\r\n" + ESC + data;
    // send may return before the printer has read everything, so the test waits for the full byte
    // count before it compares.
    ASSERT_TRUE(fx.printer.WaitForReceived(expected.size(), 5000ms)) << fx.printer.ReceivedCount();
    EXPECT_EQ(fx.printer.Received(), expected);
}

TEST_P(FontSend, APreparedFontSendsItsLineItsEscAndItsDataOnly) {
    const std::string data = bytesOf(3000);
    // The file holds what a printer uploads: the load line, ESC, the data and the closing text,
    // plus a CR LF. Of these only the first three may go out again.
    const std::string path = programFile("DATE.TTF_SFP", fakeprinter::FontUploadReply("DATE", 24, data) + "\r\n");
    objtest::WhenShown<FontSFP> never([](FontSFP&) {});
    EXPECT_TRUE(send("DATE.TTF_SFP", path));
    EXPECT_EQ(never.shown, 0) << "a prepared font needs no confirmation";
    // The digits are the height 24 and the length 003000. The line ends in LF alone, unlike the
    // raw font's CR LF.
    const std::string expected = ESC + "0ADATE      24003000\n" + ESC + data;
    ASSERT_TRUE(fx.printer.WaitForReceived(expected.size(), 5000ms));
    // Asks for one byte too many and expects the wait to run out, which catches a closing text
    // sent late.
    EXPECT_TRUE(fx.printer.WaitForReceived(expected.size() + 1, 200ms) == false) << "nothing after the data";
    EXPECT_EQ(fx.printer.Received(), expected);
}

// The content decides, not the extension: the file is called ARIAL.TTF but starts with a load
// line, so it goes out without a dialog. In "Arial.ttf 00000500" the name is padded to ten,
// followed by height 00 and length 000500.
TEST_P(FontSend, AFontFileBeginningWithTheLoadFrameIsPreparedWhateverItsName) {
    const std::string data = bytesOf(500);
    const std::string path = programFile("ARIAL.TTF", fakeprinter::FontUploadReply("Arial.ttf", 0, data) + "\r\n");
    objtest::WhenShown<FontSFP> never([](FontSFP&) {});
    EXPECT_TRUE(send("ARIAL.TTF", path));
    EXPECT_EQ(never.shown, 0);
    const std::string expected = ESC + "0AArial.ttf 00000500\n" + ESC + data;
    ASSERT_TRUE(fx.printer.WaitForReceived(expected.size(), 5000ms));
    EXPECT_EQ(fx.printer.Received(), expected) << "the name the printer stored, not the file's name";
}

INSTANTIATE_TEST_SUITE_P(Lines, FontSend, ::testing::Values(FakePrinter::Line::Tcp, FakePrinter::Line::Pty),
                         [](const auto& info) { return std::string(lineName(info.param)); });

// A suite of its own, so that these cases run over TCP alone. It takes over send, programFile and
// waits, but not the tests written for FontSend.
class FontRefused : public FontSend {};

// Each file must be refused before the link is opened, since a printer that had already read a
// load line would wait for data that never comes. The user sees exactly one box per file.
TEST_P(FontRefused, FilesThatCannotBeSentWholeSendNothing) {
    struct Case {
        const char* what;
        std::string name;
        std::string bytes; // empty: no file
        int box;           // text of the box shown, 0: the failure box of text 372
    };
    const std::string line40k = ESC + "0A" + std::string(40000, 'N') + "12000010\n" + ESC + "0123456789OK\n";
    // SHORT declares 100 data bytes and has 60 before its closing OK. NOESC has an X where the ESC
    // belongs, and BAD has a letter inside its length. HUGE has 1,000,000 bytes, seven digits,
    // while the length field has six and so ends at 999,999.
    const std::vector<Case> cases = {
        {"prepared, 40,000-character first line", "LONG.TTF_SFP", line40k, 0},
        {"prepared, fewer data bytes than declared", "SHORT.TTF_SFP",
         ESC + "0ASHORT     12000100\n" + ESC + std::string(60, 'd') + "OK\n\r\n", 2701},
        {"prepared, no ESC after the line", "NOESC.TTF_SFP", ESC + "0ANOESC     12000002\nXabOK\n", 2701},
        {"prepared, length not a number", "BAD.TTF_SFP", ESC + "0ABAD       12000x02\n" + ESC + "abOK\n", 2701},
        {"raw, a million bytes", "HUGE.TTF", std::string(1000000, 'h'), 2702},
    };
    for (const Case& c : cases) {
        fx.ui().remarks.clear();
        const std::string path = programFile(c.name, c.bytes);
        // Confirms the dialog if a case opens one; otherwise the test would hang in it. The
        // refusal therefore cannot come from the user saying no.
        objtest::WhenShown<FontSFP> confirm([](FontSFP& dialog) { dialog.CmdYES_Click(); });
        EXPECT_FALSE(send(c.name, path)) << c.what;
        EXPECT_EQ(fx.printer.Connections(), 0) << c.what;
        ASSERT_EQ(fx.ui().remarks.size(), 1u) << c.what;
        if (c.box == 0)
            EXPECT_NE(fx.ui().remarks[0].line2.find(AllTexts::GetText(372)), std::string::npos) << c.what;
        else
            EXPECT_EQ(fx.ui().remarks[0].line1, AllTexts::GetText(c.box)) << c.what;
    }
    fx.ui().remarks.clear();
    objtest::WhenShown<FontSFP> confirm([](FontSFP& dialog) { dialog.CmdYES_Click(); });
    // No such file was written. The check is on the result and the missing connection, whatever
    // box is shown.
    EXPECT_FALSE(send("GONE.SFP", Software::GetAppPath() + "GONE.SFP")) << "an unreadable raw font";
    EXPECT_EQ(fx.printer.Connections(), 0);
}

TEST_P(FontRefused, DeletesCarryTheNameAndFailWhenThePrinterCannotBeReached) {
    // The command carries the name without its padding blanks; a padded name would not match this
    // script.
    fx.printer.On(Command("DAARIAL12"), Answer::Bytes("OK\n"));
    ClassFont font;
    font.Initialize_All_Font("ARIAL12", "", "", -1);
    // The answer has to be queued before the call, because the question is asked inside
    // DeleteTheFont.
    fx.ui().remarkAnswers.push_back({Action::Yes, ""});
    EXPECT_TRUE(font.DeleteTheFont(-1, -1, 0, nullptr, &fx.link, &fx.general));
    EXPECT_EQ(fx.ui().remarks.at(0).line1, AllTexts::GetText(2455));
    EXPECT_EQ(fx.ui().remarks.at(0).line2, "ARIAL12");
    EXPECT_EQ(fx.printer.Received(), Command("DAARIAL12"));
    EXPECT_EQ(waits, std::vector<double>{1.0});

    // From here on no connection can be made. Both deletes must report failure, and the single
    // delete still adds its pause, making two.
    fx.link.cCommTcpIpPort.SetValues(FakePrinter::UnusedTcpPort(), "127.0.0.1");
    EXPECT_FALSE(font.DeleteTheFont(0, -1, 0, nullptr, &fx.link, &fx.general));
    EXPECT_EQ(waits.size(), 2u) << "the pause comes whether the link opened or not";
    EXPECT_FALSE(font.DeleteAllFonts(0, -1, 0, nullptr, nullptr, &fx.link, &fx.general));
}

INSTANTIATE_TEST_SUITE_P(Tcp, FontRefused, ::testing::Values(FakePrinter::Line::Tcp),
                         [](const auto& info) { return std::string(lineName(info.param)); });

} // namespace
