// The editors that talk to a printer, in a main window with the printer list: the variable
// editor reached through the editor interface, its command and its refresh 2.0 s later, the
// failed send's message, the format editor's Send with its refresh, and close-all over changed
// format editors.
#include "app/editor/FormEditFormat.h"
#include "app/editor/FormEditVariables.h"
#include "app/link/LinkTestSupport.h"
#include "app/objects/EditorSlots.h"
#include "app/screens/ScreensTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QToolBar>

#include <algorithm>
#include <stdexcept>

using namespace screentest;

namespace {

const std::string ESC = "\x1b";

// A socket control that connects but refuses to send.
class RefusingSocketControl : public linktest::RecordingSocketControl {
  public:
    void SendData(const std::string&) override { throw std::runtime_error("the network is down"); }
};

class EditorsOnAPrinter : public ::testing::Test {
  protected:
    EditorsOnAPrinter() {
        bench.main->show();
        bench.List();
        // Printer 1 has its window open, printer 2 not.
        bench.main->LoadNewDoc(1, frmMain::DocumentKind::PrinterWindow);
    }
    // The variable editor as a printer window's edit entry opens it, OK pressed on the value.
    QPointer<FormEditVariables> EditVariable(int16_t printer, bool mechanical, const std::string& key,
                                             const std::string& typed) {
        VariablesEditorEntries* entries = EditorSlots::OpenVariablesEditor(printer);
        EXPECT_NE(entries, nullptr);
        if (!entries) return nullptr;
        entries->Initialize(printer, mechanical);
        entries->ChangeAVariable(key, key, "12:00");
        QPointer<FormEditVariables> dialog(
            qobject_cast<FormEditVariables*>(bench.main->CurrentVariablesEditor()));
        EXPECT_FALSE(dialog.isNull());
        if (dialog) dialog->VarValue->setPlainText(QString::fromStdString(typed));
        return dialog;
    }
    void Press(QPointer<FormEditVariables>& dialog) {
        ASSERT_FALSE(dialog.isNull());
        dialog->cmdOK->click();
        ProcessDeletions();
        EXPECT_TRUE(dialog.isNull()) << "the window closes after OK";
    }
    std::string FirstRequest(FakePrinter& printer, const std::string& expected) {
        printer.WaitForReceived(expected.size(), 2000ms);
        return printer.Received().substr(0, expected.size());
    }

    Bench bench;
};

TEST_F(EditorsOnAPrinter, TheEditEntryFillsTheEditorAndItsSendRefreshesTheOpenWindow) {
    QPointer<FormEditVariables> dialog = EditVariable(1, false, "SYSDATE", "12/03/24 10:15");
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Title->text().toStdString(), Text(2305) + ":  SYSDATE");
    EXPECT_EQ(dialog->VarOriginalValue->text(), "12:00");
    EXPECT_FALSE(dialog->VarOriginalValue->isEnabled());
    EXPECT_EQ(dialog->GlobVarConstTvlCommand, "SYSDATE");
    EXPECT_FALSE(dialog->GlobItsAMechanicalVariable);
    Press(dialog);
    const std::string command = ESC + "0XSYSSYSDATE 1203241015\r\n";
    EXPECT_EQ(FirstRequest(bench.tcp, command), command);
    EXPECT_EQ(bench.waits, std::vector<double>{2.0});
    EXPECT_GT(Transcript(bench.tcp.Received()).size(), 1u) << "the printer is read again";
}

TEST_F(EditorsOnAPrinter, NoRefreshWithoutAnOpenPrinterWindow) {
    struct Case {
        int16_t printer;
        bool mechanical;
        std::string command; // what printer 2 receives; printer 0 has no link to send on
    };
    for (const Case& c : {Case{2, true, ESC + "0XPSPEED 7\r\n"}, Case{0, false, ""}}) {
        bench.waits.clear();
        QPointer<FormEditVariables> dialog = EditVariable(c.printer, c.mechanical, "SPEED", "7");
        Press(dialog);
        if (!c.command.empty()) {
            EXPECT_EQ(FirstRequest(bench.pty, c.command), c.command);
        }
        EXPECT_TRUE(bench.waits.empty()) << c.printer;
        bench.TakeMessages();
    }
}

TEST_F(EditorsOnAPrinter, AFailedSendSaysSoAndTheWindowStillCloses) {
    RefusingSocketControl refusing;
    MainLink::PrepareComm(*bench.settings().TheCommGeneral, &refusing);
    QPointer<FormEditVariables> dialog = EditVariable(1, false, "SYSDATE", "1");
    Press(dialog);
    MainLink::PrepareComm(*bench.settings().TheCommGeneral, bench.main->SocketControl());
    const std::vector<std::string> messages = bench.TakeMessages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), Text(309) + " / " + Text(1802)), 1);
    EXPECT_EQ(bench.waits, std::vector<double>{2.0}) << "the refresh still follows";
    EXPECT_EQ(bench.main->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(EditorsOnAPrinter, AFormatFromThePrinterIsSentBackAndThePrinterReadAgain) {
    FormatEditorEntries* editor = EditorSlots::OpenFormatEditor();
    ASSERT_NE(editor, nullptr);
    const std::string text = ESC + "0FLABEL\r\n" + ESC + "0T0010001000ABC\r\n" + ESC + "0K\r\nOK\n";
    editor->Initialize_EditFormat("LABEL", "", bench.settings(), 1, false);
    editor->ManageTheEdit(text);
    QPointer<FormEditFormat> window(dynamic_cast<FormEditFormat*>(editor));
    ASSERT_FALSE(window.isNull());
    ASSERT_FALSE(window->CmdSend->isHidden());
    EXPECT_TRUE(window->cmdSave->isHidden());
    window->CmdSend->click();
    ProcessDeletions();
    EXPECT_TRUE(window.isNull()) << "a sent format closes its editor";
    const std::string sent = ESC + "0FLABEL\n" + ESC + "0T0010001000ABC\n" + ESC + "0K\n";
    EXPECT_EQ(FirstRequest(bench.tcp, sent), sent);
    EXPECT_EQ(bench.waits, std::vector<double>{2.0});
}

TEST_F(EditorsOnAPrinter, AFormatThatCannotBeSentStaysInItsEditor) {
    bench.settings().ThePrinterNetwork.Item(1).TheComm.cCommTcpIpPort.SetValues(FakePrinter::UnusedTcpPort(),
                                                                                "127.0.0.1");
    FormatEditorEntries* editor = EditorSlots::OpenFormatEditor();
    ASSERT_NE(editor, nullptr);
    editor->Initialize_EditFormat("LABEL", "", bench.settings(), 1, false);
    editor->ManageTheEdit(ESC + "0FLABEL\r\n" + ESC + "0K\r\n");
    QPointer<FormEditFormat> window(dynamic_cast<FormEditFormat*>(editor));
    ASSERT_FALSE(window.isNull());
    window->CmdSend->click();
    ProcessDeletions();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(bench.waits.empty());
    EXPECT_FALSE(bench.TakeMessages().empty()) << "the link said why";
    window->close();
    ProcessDeletions();
}

// Close all over two changed format editors of the main window: a question for each; the first
// NO keeps both editors with their text, two YES close both.
TEST_F(EditorsOnAPrinter, CloseAllAsksForEachChangedFormatEditor) {
    using Action = ScriptedUi::RemarkAnswer::Action;
    QAction* closeAll = bench.main->tbToolBar->findChild<QAction*>("CloseAll");
    ASSERT_NE(closeAll, nullptr);
    std::vector<QPointer<FormEditFormat>> editors;
    for (const char* name : {"ONE", "TWO"}) {
        FormatEditorEntries* entries = EditorSlots::OpenFormatEditor();
        ASSERT_NE(entries, nullptr);
        const std::string file = (bench.Scratch() / (std::string(name) + ".FRM")).string();
        testsupport::writeFile(file, ESC + "0F" + name + "\r\n" + ESC + "0K\r\n");
        entries->Initialize_EditFormat(name, file, bench.settings(), 0, false);
        entries->ManageTheEdit(testsupport::readFile(file));
        editors.emplace_back(dynamic_cast<FormEditFormat*>(entries));
        ASSERT_FALSE(editors.back().isNull());
        editors.back()->RichText->moveCursor(QTextCursor::End);
        editors.back()->RichText->insertPlainText("typed");
        ASSERT_TRUE(editors.back()->CheckFormatModified->isChecked());
    }
    auto questions = [&] {
        return std::count_if(bench.ui().remarks.begin(), bench.ui().remarks.end(),
                             [](const auto& r) { return r.line1 == Text(2508); });
    };
    bench.ui().remarkAnswers = {{Action::No, ""}};
    closeAll->trigger();
    ProcessDeletions();
    EXPECT_EQ(questions(), 1);
    for (const auto& editor : editors) {
        ASSERT_FALSE(editor.isNull());
        EXPECT_NE(editor->RichText->Bytes().find("typed"), std::string::npos);
    }
    bench.ui().remarks.clear();
    bench.ui().remarkAnswers = {{Action::Yes, ""}, {Action::Yes, ""}};
    closeAll->trigger();
    ProcessDeletions();
    EXPECT_EQ(questions(), 2);
    for (const auto& editor : editors)
        EXPECT_TRUE(editor.isNull());
}

} // namespace
