// A send from an editor is a printer conversation like any other. Pressed while another printer's
// conversation waits for its answer, it is refused with the message, and neither printer gets a
// byte of it; while it runs itself, the list's double click, Close all, Refresh, Settings
// and Log off stay out of it, and the format reaches its printer whole.
#include "app/core/WindowFrame.h"
#include "app/editor/FormEditFormat.h"
#include "app/editor/FormEditVariables.h"
#include "app/link/PrinterConversation.h"
#include "app/objects/EditorSlots.h"
#include "app/screens/PrinterScripts.h"
#include "app/screens/ScreensTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <functional>

using namespace screentest;

namespace {

const std::string ESC = "\x1b";
const fakeprinter::Ms kLate{250};

// A format of about 250 kB: its send takes many blocks, so the test can act while it streams.
std::string LongFormat() {
    std::string text = ESC + "0FMAIN\r\n";
    for (int line = 0; line < 10000; ++line)
        text += ESC + "0T0010001000LINE" + std::to_string(line) + "\r\n";
    return text + ESC + "0K\r\n";
}

// Runs `act` once, from the event loop, as soon as the printer has the first bytes of a
// conversation: the request is out and its answer still to come.
class WhenAsked {
  public:
    WhenAsked(FakePrinter& printer, std::function<void()> act) : timer_(std::make_unique<QTimer>()) {
        QObject::connect(timer_.get(), &QTimer::timeout, [this, &printer, act = std::move(act)] {
            if (printer.ReceivedCount() == 0) return;
            timer_->stop();
            done = true;
            act();
        });
        timer_->start(5);
    }
    bool done = false;

  private:
    std::unique_ptr<QTimer> timer_;
};

class SendDuringConversation : public ::testing::Test {
  protected:
    SendDuringConversation() {
        bench.main->show();
        bench.List();
        bench.main->LoadNewDoc(1, frmMain::DocumentKind::PrinterWindow);
    }
    QPointer<FormEditFormat> FormatEditorFor(int16_t printer, const std::string& text) {
        FormatEditorEntries* editor = EditorSlots::OpenFormatEditor();
        EXPECT_NE(editor, nullptr);
        if (!editor) return nullptr;
        editor->Initialize_EditFormat("MAIN", "", bench.settings(), printer, false);
        editor->ManageTheEdit(text);
        return QPointer<FormEditFormat>(dynamic_cast<FormEditFormat*>(editor));
    }
    QPointer<FormEditVariables> VariableDialogFor(int16_t printer, const std::string& typed) {
        VariablesEditorEntries* entries = EditorSlots::OpenVariablesEditor(printer);
        EXPECT_NE(entries, nullptr);
        if (!entries) return nullptr;
        entries->Initialize(printer, false);
        entries->ChangeAVariable("WARN", "WARN", "0");
        QPointer<FormEditVariables> dialog(
            qobject_cast<FormEditVariables*>(bench.main->CurrentVariablesEditor()));
        if (dialog) dialog->VarValue->setPlainText(QString::fromStdString(typed));
        return dialog;
    }
    int Refusals() {
        const auto& remarks = bench.ui().remarks;
        return static_cast<int>(std::count_if(remarks.begin(), remarks.end(),
                                              [](const RemarkRequest& r) { return r.line2 == Text(2743); }));
    }

    Bench bench;
};

// How printer 2 keeps its conversation waiting when the send is pressed.
enum class Printer2 { Late, Silent };
// Which window's Send is pressed for printer 1.
enum class Sender { FormatEditor, VariableDialog };

class RefusedWhileAnotherWaits : public SendDuringConversation,
                                 public ::testing::WithParamInterface<std::tuple<Printer2, Sender>> {};

TEST_P(RefusedWhileAnotherWaits, NeitherPrinterGetsAByteOfTheSend) {
    const auto [late, sender] = GetParam();
    const Answer answer = late == Printer2::Late ? Answer::Late(GroupReply(), kLate) : Answer::Silent();
    bench.pty.On(Command("Z9"), answer);
    bench.pty.On(Command("ZH"), Answer::Bytes(kHealthyList));
    bench.pty.On(Command("ZX"), Answer::Bytes(kSystemVariables));
    bench.pty.On(Command("ZY"), Answer::Bytes(kMechanicalVariables));
    bench.tcp.ForgetReceived();

    QPointer<FormEditFormat> editor;
    QPointer<FormEditVariables> dialog;
    if (sender == Sender::FormatEditor) {
        editor = FormatEditorFor(1, ESC + "0FMAIN\r\n" + ESC + "0T0010001000ABC\r\n" + ESC + "0K\r\n");
        ASSERT_FALSE(editor.isNull());
    } else {
        dialog = VariableDialogFor(1, "21");
        ASSERT_FALSE(dialog.isNull());
    }
    WhenAsked press(bench.pty, [&] {
        EXPECT_TRUE(PrinterConversation::IsBusy());
        if (editor) editor->CmdSend->click();
        if (dialog) dialog->cmdOK->click();
    });
    // Printer 2 is read from the list; its first request waits for the printer.
    bench.Select(2);
    DoubleClick(bench.List().ListNetworkPrinters, 1);
    ASSERT_TRUE(press.done);
    ProcessDeletions();

    EXPECT_EQ(Refusals(), 1) << "the send is refused with the message";
    EXPECT_EQ(bench.tcp.ReceivedCount(), 0u) << "printer 1 gets nothing";
    const std::string toPrinter2 = bench.pty.Received();
    EXPECT_EQ(toPrinter2.find("FMAIN"), std::string::npos);
    EXPECT_EQ(toPrinter2.find("XSYSWARN"), std::string::npos);
    EXPECT_TRUE(WholeRequests(toPrinter2));
    const std::vector<std::string> expected = late == Printer2::Late
                                                  ? std::vector<std::string>{"Z9", "ZH", "ZX", "ZY"}
                                                  : std::vector<std::string>{"Z9"};
    EXPECT_EQ(Transcript(toPrinter2), expected) << "printer 2's own conversation goes on undisturbed";
    // The refused window stays, ready to send once the conversation has ended.
    EXPECT_FALSE(editor.isNull() && dialog.isNull());
    EXPECT_FALSE(PrinterConversation::IsBusy());

    // Afterwards the same Send goes to its own printer.
    bench.ui().remarks.clear();
    ScriptHealthy(bench.tcp);
    if (editor) editor->CmdSend->click();
    if (dialog) dialog->cmdOK->click();
    ProcessDeletions();
    const std::string expectedStart = sender == Sender::FormatEditor ? ESC + "0FMAIN" : ESC + "0XSYSWARN 21";
    ASSERT_TRUE(bench.tcp.WaitForReceived(expectedStart.size(), 2000ms));
    EXPECT_EQ(bench.tcp.Received().find(expectedStart), 0u) << testing::PrintToString(bench.tcp.Received());
    EXPECT_EQ(Refusals(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sends, RefusedWhileAnotherWaits,
                         ::testing::Combine(::testing::Values(Printer2::Late, Printer2::Silent),
                                            ::testing::Values(Sender::FormatEditor, Sender::VariableDialog)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Printer2::Late ? "Late"
                                                                                          : "Silent") +
                                    (std::get<1>(info.param) == Sender::FormatEditor ? "FormatEditor"
                                                                                     : "VariableDialog");
                         });

// A window's handler that runs during another conversation cannot reach the link even when it
// forgets to ask: its open is refused and its close leaves the running link alone.
TEST_F(SendDuringConversation, TheLinkRefusesAHandlerThatRunsDuringAnotherConversation) {
    bench.pty.On(Command("Z9"), Answer::Late(GroupReply(), kLate));
    bench.pty.On(Command("ZH"), Answer::Bytes(kHealthyList));
    bench.pty.On(Command("ZX"), Answer::Bytes(kSystemVariables));
    bench.pty.On(Command("ZY"), Answer::Bytes(kMechanicalVariables));
    int16_t opened = 1;
    WhenAsked intrude(bench.pty, [&] {
        ClassComm& link = bench.settings().ThePrinterNetwork.Item(1).TheComm;
        opened =
            CommAllDevices2004::OpenComm(link, bench.settings().TheCommGeneral.get(), nullptr, nullptr, 0);
        EXPECT_EQ(CommAllDevices2004::SendString(ESC + "0XSYSWARN 21\r\n"), 0);
        EXPECT_EQ(CommAllDevices2004::SendFile(bench.Scratch() / "sentinel.txt", 0, 0, 0),
                  CommAllDevices2004::kLinkNotOpen);
        CommAllDevices2004::CloseComm();
    });
    bench.Select(2);
    DoubleClick(bench.List().ListNetworkPrinters, 1);
    ASSERT_TRUE(intrude.done);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(Refusals(), 1);
    EXPECT_EQ(bench.tcp.ReceivedCount(), 0u);
    EXPECT_EQ(Transcript(bench.pty.Received()), (std::vector<std::string>{"Z9", "ZH", "ZX", "ZY"}))
        << "the read-back kept its link to the end";
    ASSERT_NE(bench.WindowOf(2), nullptr);
}

// While the editor's send streams a long format to its printer, nothing else reaches a printer
// or closes the windows under it, and the format arrives whole.
TEST_F(SendDuringConversation, DuringAnEditorsSendTheOtherRoadsAreOffOrRefused) {
    QPointer<FormEditFormat> editor = FormatEditorFor(1, LongFormat());
    ASSERT_FALSE(editor.isNull());
    ScriptHealthy(bench.tcp);
    ScriptHealthy(bench.pty);
    bench.tcp.ForgetReceived();
    bench.pty.ForgetReceived();

    std::vector<bool> buttonsOn;
    bool conversationRuns = false;
    WhenAsked meanwhile(bench.tcp, [&] {
        for (int index : {MainWindowSlots::kButtonCloseAll, MainWindowSlots::kButtonRefresh,
                          MainWindowSlots::kButtonSettings, MainWindowSlots::kButtonLogOff})
            buttonsOn.push_back(bench.main->ToolbarButton(index)->isEnabled());
        // A double click on either printer of the list.
        for (int row : {0, 1}) {
            bench.Select(static_cast<int16_t>(row + 1));
            DoubleClick(bench.List().ListNetworkPrinters, row);
        }
        conversationRuns = PrinterConversation::IsBusy();
    });
    editor->CmdSend->click();
    ASSERT_TRUE(meanwhile.done) << "the send ended before anything could be tried during it";
    ProcessDeletions();

    EXPECT_EQ(buttonsOn, std::vector<bool>(4, false)) << "Close all, Refresh, Settings and Log off are off";
    EXPECT_TRUE(conversationRuns) << "a drop on a printer window is refused while one runs";
    EXPECT_EQ(bench.pty.ReceivedCount(), 0u) << "no read-back started on printer 2";
    const std::string received = bench.tcp.Received();
    // The format comes first and whole, with no request inside it; the refresh read follows it.
    ASSERT_EQ(received.find(ESC + "0FMAIN"), 0u);
    const std::size_t end = received.find(ESC + "0K");
    ASSERT_NE(end, std::string::npos);
    const std::string format = received.substr(0, end);
    EXPECT_EQ(format.find("0Z9"), std::string::npos);
    EXPECT_EQ(format.find("0ZH"), std::string::npos);
    EXPECT_NE(format.find("LINE0"), std::string::npos);
    EXPECT_NE(format.find("LINE9999"), std::string::npos);
    for (int index : {MainWindowSlots::kButtonCloseAll, MainWindowSlots::kButtonSettings})
        EXPECT_TRUE(bench.main->ToolbarButton(index)->isEnabled()) << "on again once the send has ended";
}

// The program is closed while a changed editor's send runs, and the printer resets the link in
// the middle of it: the close waits for the send, then the editor asks about its changes with the
// main window still standing. No keeps every window and the text; Yes ends the program.
class CloseWhileAChangedEditorSends : public SendDuringConversation,
                                      public ::testing::WithParamInterface<ScriptedUi::RemarkAnswer::Action> {
};

TEST_P(CloseWhileAChangedEditorSends, TheQuestionComesOnceTheSendHasFailed) {
    using Action = ScriptedUi::RemarkAnswer::Action;
    QPointer<FormEditFormat> editor = FormatEditorFor(1, LongFormat());
    ASSERT_FALSE(editor.isNull());
    editor->RichText->moveCursor(QTextCursor::End);
    editor->RichText->insertPlainText("typed");
    ASSERT_TRUE(editor->CheckFormatModified->isChecked());
    const std::string edited = editor->RichText->Bytes();
    QPointer<FormOnePrinter> printerWindow(bench.WindowOf(1));
    ASSERT_FALSE(printerWindow.isNull());
    bench.tcp.ClearScript();
    bench.tcp.ForgetReceived();
    // Part of the format arrives, then the printer resets the link.
    bench.tcp.AfterBytes(4096, Answer::Late("", fakeprinter::Ms{100}).AndThen(fakeprinter::Then::Reset));
    bench.ui().remarks.clear();
    bench.ui().remarkAnswers.clear();
    // Every box before the question closes as its close box does; the question gets the answer
    // under test.
    std::size_t boxesBeforeQuestion = 0;
    bool mainStoodAtTheQuestion = false;
    bench.ui().onRemark = [&](const RemarkRequest& r) {
        if (r.line1 != Text(2508)) return;
        boxesBeforeQuestion = bench.ui().remarks.size() - 1;
        mainStoodAtTheQuestion = bench.main->isVisible();
        bench.ui().remarkAnswers.push_front({GetParam(), ""});
    };
    WhenAsked close(bench.tcp, [&] {
        bench.main->close();
        EXPECT_TRUE(bench.main->isVisible()) << "the close waits for the send";
    });
    editor->CmdSend->click();
    ASSERT_TRUE(close.done);
    for (int round = 0; round < 5; ++round)
        ProcessDeletions();
    bench.ui().onRemark = nullptr;

    ASSERT_GE(boxesBeforeQuestion, 1u) << "the failed send said so first";
    EXPECT_TRUE(mainStoodAtTheQuestion);
    if (GetParam() == Action::No) {
        ASSERT_FALSE(editor.isNull());
        EXPECT_EQ(editor->RichText->Bytes(), edited);
        EXPECT_FALSE(printerWindow.isNull());
        EXPECT_NE(bench.main->PrinterListWindow(), nullptr);
        EXPECT_TRUE(bench.main->isVisible());
    } else {
        EXPECT_TRUE(editor.isNull());
        EXPECT_FALSE(bench.main->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseWhileAChangedEditorSends,
                         ::testing::Values(ScriptedUi::RemarkAnswer::Action::No,
                                           ScriptedUi::RemarkAnswer::Action::Yes),
                         [](const auto& info) {
                             return std::string(info.param == ScriptedUi::RemarkAnswer::Action::No ? "No"
                                                                                                   : "Yes");
                         });

} // namespace
