// Closing the program while a conversation waits for a slow printer, in the program's own event
// loop: the read-back of the list, the save of an image, a restore, an add and the refresh read
// after an action. The conversation runs to its end, then the program ends with status 0, shortly
// after, whatever windows of its own are still up.
#include "PrinterActionsSupport.h"
#include "PrinterScripts.h"
#include "ScreensTestSupport.h"

#include "app/link/PrinterConversation.h"
#include "app/screens/FormImportPrinterImage.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

using namespace screentest;
using Action = ScriptedUi::RemarkAnswer::Action;
using Clock = std::chrono::steady_clock;

const fakeprinter::Ms kLate{250};

struct EndCase {
    const char* name;
    // The printer's script and whatever the action needs before it starts.
    std::function<void(PrinterActions&)> prepare;
    // The user's action, run from the event loop.
    std::function<void(PrinterActions&)> start;
    // The main window is closed once the printer has received this request.
    std::string closeOn;
    // Requests the printer must have received by the end: the conversation ran to its end.
    std::vector<std::string> mustHave;
};

// Printer 1 saved into the image store, then offered for the import with the chosen button.
void SaveThenImport(PrinterActions& a, bool add) {
    Bench& bench = a.bench;
    ScriptHealthy(bench.tcp);
    bench.Select(1);
    bench.List().MenuRightClickSymbol_Click(FormAllNetwork::MenuAction::Save);
    bench.settings().stImportExportFullDirectory = bench.Store();
    bench.tcp.ForgetReceived();
    bench.tcp.ClearScript();
    ScriptHealthy(bench.tcp);
    // The printer's error check before the transfer waits for a late status.
    bench.tcp.On(Command("Z9"), Answer::Late(GroupReply(), kLate));
    FormImportPrinterImage::SetModalRunner([add](FormImportPrinterImage& dialog) {
        dialog.ListPrinterImages->setCurrentRow(0);
        dialog.ListPrinterImages->item(0)->setSelected(true);
        (add ? dialog.CmdAddPrinterImage : dialog.CmdRestorePrinterImage)->click();
    });
    for (int i = 0; i < 4; ++i)
        bench.ui().remarkAnswers.push_back({Action::Yes, ""});
}

void ScriptSlow(FakePrinter& printer) {
    printer.On(Command("Z9"), Answer::Late(GroupReply(), kLate));
    printer.On(Command("ZH"), Answer::Late(kHealthyList, kLate));
    printer.On(Command("ZF" + Padded("LABEL")), Answer::Bytes(FormatReply("LABEL")));
    printer.On(Command("ZVLogo"), Answer::Bytes(GraphicReply("Logo")));
    printer.On(Command("ZAArial.ttf"), Answer::Bytes(FontReply("Arial.ttf")));
    printer.On(Command("ZX"), Answer::Late(kSystemVariables, kLate));
    printer.On(Command("ZY"), Answer::Late(kMechanicalVariables, kLate));
}

const std::vector<EndCase>& Cases() {
    static const std::vector<EndCase> cases = {
        {"ReadBack",
         [](PrinterActions& a) { ScriptSlow(a.bench.tcp); },
         [](PrinterActions& a) {
             a.bench.Select(1);
             DoubleClick(a.bench.List().ListNetworkPrinters, 0);
         },
         Command("Z9"),
         {"Z9", "ZH", "ZX", "ZY"}},
        {"Save", [](PrinterActions& a) { ScriptSlow(a.bench.tcp); },
         [](PrinterActions& a) {
             a.bench.Select(1);
             a.bench.List().MenuRightClickSymbol_Click(FormAllNetwork::MenuAction::Save);
         },
         Command("Z9"), kHealthyTranscript},
        {"Restore",
         [](PrinterActions& a) { SaveThenImport(a, false); },
         [](PrinterActions& a) {
             a.bench.Select(1);
             a.bench.List().MenuRightClickSymbol_Click(FormAllNetwork::MenuAction::Import);
         },
         Command("Z9"),
         {"Z9", "CINIT"}},
        {"Add",
         [](PrinterActions& a) { SaveThenImport(a, true); },
         [](PrinterActions& a) {
             a.bench.Select(1);
             a.bench.List().MenuRightClickSymbol_Click(FormAllNetwork::MenuAction::Import);
         },
         Command("Z9"),
         {"Z9"}},
        {"RefreshAfterAnAction",
         [](PrinterActions& a) {
             FormOnePrinter& window = a.Display(1);
             a.bench.tcp.ClearScript();
             ScriptSlow(a.bench.tcp);
             a.bench.tcp.On(Command("DFLABEL"), Answer::Bytes("OK\n"));
             PrinterActions::Select(window, "DataFormats01");
             a.Answer(Action::Yes);
         },
         [](PrinterActions& a) {
             FormOnePrinter* window = a.bench.WindowOf(1);
             ASSERT_NE(window, nullptr);
             // The delete entry of the format, as a click on it runs it.
             window->MenuRightClickSymbol_Click(2307);
         },
         // The action's own request goes out first; the close comes during the refresh read.
         Command("Z9"),
         {"DFLABEL", "Z9", "ZH", "ZX", "ZY"}},
    };
    return cases;
}

class ProgramEnd : public ::testing::TestWithParam<EndCase> {
  protected:
    ~ProgramEnd() override { FormImportPrinterImage::SetModalRunner({}); }
    PrinterActions actions;
    Bench& bench = actions.bench;
};

TEST_P(ProgramEnd, AfterTheConversationTheProgramEndsWithStatusZero) {
    const EndCase& c = GetParam();
    bench.main->show();
    c.prepare(actions);
    bench.tcp.ForgetReceived();

    Clock::time_point lastEnd{};
    int conversations = 0;
    QObject context;
    QObject::connect(&PrinterConversation::Notifier(), &PrinterConversationNotifier::busyChanged, &context,
                     [&](bool busy) {
                         if (busy)
                             ++conversations;
                         else
                             lastEnd = Clock::now();
                     });
    bool closeAskedWhileBusy = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (bench.tcp.Received().find(c.closeOn) == std::string::npos) return;
        closer.stop();
        closeAskedWhileBusy = PrinterConversation::IsBusy();
        bench.main->close();
        EXPECT_TRUE(bench.main->isVisible()) << "the main window stands until the conversation has ended";
    });
    closer.start(5);
    // Nothing here waits for long: a program that does not end is stopped with another status.
    QTimer::singleShot(30000, [] { QCoreApplication::exit(7); });
    QTimer::singleShot(0, [&] { c.start(actions); });

    const int status = QCoreApplication::exec();
    const Clock::time_point ended = Clock::now();

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(closeAskedWhileBusy) << "the close came while the printer was still answering";
    EXPECT_GT(conversations, 0);
    EXPECT_FALSE(PrinterConversation::IsBusy());
    EXPECT_FALSE(bench.main->isVisible());
    // Within 1.5 times the reply time-out of the conversation's end (the bench's time-out is 1 s).
    EXPECT_LT(ended - lastEnd, std::chrono::milliseconds(1500));
    const std::vector<std::string> got = Transcript(bench.tcp.Received());
    for (const std::string& request : c.mustHave)
        EXPECT_NE(std::find(got.begin(), got.end(), request), got.end()) << request;
    EXPECT_TRUE(WholeRequests(bench.tcp.Received()));
}

INSTANTIATE_TEST_SUITE_P(Closing, ProgramEnd, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
