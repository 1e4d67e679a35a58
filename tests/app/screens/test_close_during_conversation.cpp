// Closing a window while a conversation it started waits for a slow printer: the printer list
// during the read-back its double click started, a printer window during its own menu action,
// and the main window during either. No window goes while its handler runs: the close is carried
// out once the conversation has ended, the printer gets every request whole, and the program runs
// on (or, for the main window, ends).
#include "PrinterActionsSupport.h"
#include "PrinterScripts.h"
#include "ScreensTestSupport.h"

#include "app/core/WindowFrame.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using namespace screentest;

const fakeprinter::Ms kLate{250};
const std::vector<std::string> kReadBack = {"Z9", "ZH", "ZX", "ZY"};

// Every request of a read-back answered late.
void ScriptSlow(FakePrinter& printer) {
    printer.On(Command("Z9"), Answer::Late(GroupReply(), kLate));
    printer.On(Command("ZH"), Answer::Late(kHealthyList, kLate));
    printer.On(Command("ZX"), Answer::Late(kSystemVariables, kLate));
    printer.On(Command("ZY"), Answer::Late(kMechanicalVariables, kLate));
}

// Who is closed: the window that runs the conversation, or the main window.
enum class Closed { Window, MainWindow };

std::string Name(const ::testing::TestParamInfo<Closed>& info) {
    return info.param == Closed::Window ? "TheWindow" : "TheMainWindow";
}

class ListClosedDuringReadBack : public ::testing::TestWithParam<Closed> {
  protected:
    Bench bench;
};

TEST_P(ListClosedDuringReadBack, TheReadBackEndsWholeAndTheCloseFollows) {
    bench.main->show();
    ScriptSlow(bench.tcp);
    FormAllNetwork& list = bench.List();
    QPointer<FormAllNetwork> listWindow(&list);
    bench.Select(1);
    const bool main = GetParam() == Closed::MainWindow;
    CloseWhenAsked close(bench.tcp, main ? static_cast<QWidget*>(bench.main.get()) : WindowFrame::Of(&list));
    // The read-back runs inside the list's own double-click signal.
    DoubleClick(list.ListNetworkPrinters, 0);
    ASSERT_TRUE(close.closed) << "the close came while the printer was still answering";
    EXPECT_FALSE(listWindow.isNull()) << "the list stays while its read-back runs";
    EXPECT_EQ(Transcript(bench.tcp.Received()), kReadBack);
    EXPECT_TRUE(WholeRequests(bench.tcp.Received()));
    Settle();
    EXPECT_TRUE(listWindow.isNull()) << "the close is carried out once the read-back has ended";
    if (main) {
        EXPECT_FALSE(bench.main->isVisible()) << "the program ends";
        return;
    }
    EXPECT_TRUE(bench.main->isVisible());
    ASSERT_NE(bench.WindowOf(1), nullptr);
    EXPECT_TRUE(bench.WindowOf(1)->isVisible()) << "the printer read back is shown";
    EXPECT_TRUE(bench.main->ToolbarButton(frmMain::kButtonRefresh)->isEnabled());
    // The program goes on: a new list reads the printer whose window is open again.
    bench.tcp.ForgetReceived();
    bench.List();
    EXPECT_EQ(Transcript(bench.tcp.Received()), kReadBack);
}

INSTANTIATE_TEST_SUITE_P(Closing, ListClosedDuringReadBack,
                         ::testing::Values(Closed::Window, Closed::MainWindow), Name);

// One printer-window action, run from its menu entry as a click on it does.
struct WindowAction {
    int action;
    const char* node;
    std::string request; // what the printer is asked, answered late
    std::vector<std::string> requests;
};

class PrinterWindowClosedDuringAction : public ::testing::TestWithParam<std::tuple<WindowAction, Closed>> {
  protected:
    PrinterActions actions;
    Bench& bench = actions.bench;
};

TEST_P(PrinterWindowClosedDuringAction, TheActionAndItsRefreshEndWholeAndTheCloseFollows) {
    const auto& [row, closed] = GetParam();
    bench.main->show();
    FormOnePrinter& window = actions.Display(1);
    QPointer<FormOnePrinter> alive(&window);
    bench.tcp.ClearScript();
    ScriptSlow(bench.tcp);
    bench.tcp.On(row.request, Answer::Late("OK\n", kLate));
    PrinterActions::Select(window, row.node);
    actions.Answer(ScriptedUi::RemarkAnswer::Action::Yes);
    ASSERT_TRUE(window.BuildMenu());
    QAction* entry = nullptr;
    for (QAction* action : window.MenuRightClick->actions())
        if (action->data().toInt() == row.action) entry = action;
    ASSERT_NE(entry, nullptr);
    const bool main = closed == Closed::MainWindow;
    CloseWhenAsked close(bench.tcp,
                         main ? static_cast<QWidget*>(bench.main.get()) : WindowFrame::Of(&window));
    // The action runs inside the triggered signal of the window's own menu.
    entry->trigger();
    ASSERT_TRUE(close.closed);
    EXPECT_FALSE(alive.isNull()) << "the window stays while its action runs";
    std::vector<std::string> expected = row.requests;
    // Closing the main window closes the list too: no refresh follows then.
    if (!main) expected.insert(expected.end(), kReadBack.begin(), kReadBack.end());
    EXPECT_EQ(Transcript(bench.tcp.Received()), expected);
    EXPECT_TRUE(WholeRequests(bench.tcp.Received()));
    Settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(bench.settings().ThePrinterNetwork.Item(1).bDisplayed);
    EXPECT_EQ(bench.main->PrinterDocumentCount(), 0);
    EXPECT_EQ(bench.main->isVisible(), !main);
}

INSTANTIATE_TEST_SUITE_P(Closing, PrinterWindowClosedDuringAction,
                         ::testing::Combine(::testing::Values(WindowAction{
                                                2307, "DataFormats01", Command("DFLABEL"), {"DFLABEL"}}),
                                            ::testing::Values(Closed::Window, Closed::MainWindow)),
                         [](const auto& info) {
                             return Name({std::get<1>(info.param), info.index});
                         });

} // namespace
