// The printer menu by rights, the repair commands with their questions, waits and refreshes, and
// the one-conversation rule.
#include "PrinterScripts.h"
#include "ScreensTestSupport.h"

#include "app/link/PrinterConversation.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace screentest;
using Action = FormAllNetwork::MenuAction;

// Separators become the same run of underscores that the expected list uses, so their number and
// position are checked along with the texts.
std::vector<std::string> MenuCaptions(QMenu* menu) {
    std::vector<std::string> out;
    for (QAction* action : menu->actions())
        out.push_back(action->isSeparator() ? "__________" : action->text().toStdString());
    return out;
}

struct MenuCase {
    const char* name;
    // Rights taken away from an otherwise full set; an empty set means that everything is allowed.
    std::set<std::string> refused;
    std::vector<int> entries; // text numbers, 0 = separator
};

class PrinterMenu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(PrinterMenu, ShowsTheEntriesTheLevelsRightsAllow) {
    Bench bench;
    bench.GrantAllBut(GetParam().refused);
    FormAllNetwork& list = bench.List();
    // The text numbers are resolved through Text at run time, so the cases do not depend on the
    // wording of the captions.
    std::vector<std::string> expected;
    for (int entry : GetParam().entries)
        expected.push_back(entry ? Text(entry) : "__________");
    QMenu* menu = list.BuildPrinterMenu();
    EXPECT_EQ(MenuCaptions(menu), expected);
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) {
            // With no conversation running, entries that are not allowed are left out and not
            // greyed out. Greying is what happens during a conversation, which the Conversation
            // test checks.
            EXPECT_TRUE(action->isEnabled());
        }
}

// A group that loses all its entries loses its separator too: without the repair right the list
// ends at 2370, with no line after it. Refusing only the send right removes 2370 alone, while
// refusing either of the other two image rights removes the whole image group.
INSTANTIATE_TEST_SUITE_P(
    Rights, PrinterMenu,
    ::testing::Values(MenuCase{"Everything", {}, {1402, 2314, 0, 2369, 2370, 0, 2315, 2316, 2327, 2331}},
                      MenuCase{"NoSave", {"DataPrinterMemorySave"}, {1402, 0, 2315, 2316, 2327, 2331}},
                      MenuCase{"NoImageRight", {"DataPrinterMemory"}, {1402, 0, 2315, 2316, 2327, 2331}},
                      MenuCase{"NoSendToPrinter",
                               {"DataPrinterMemorySend"},
                               {1402, 2314, 0, 2369, 0, 2315, 2316, 2327, 2331}},
                      MenuCase{"NoRepair", {"FunctionRepare"}, {1402, 2314, 0, 2369, 2370}},
                      MenuCase{"DisplayOnly", {"FunctionRepare", "DataPrinterMemorySave"}, {1402}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrinterMenuMouse, TheRightButtonOpensTheMenuOnlyOverASelectionAndKeepsIt) {
    Bench bench;
    bench.main->show();
    FormAllNetwork& list = bench.List();
    QListWidget* view = list.ListNetworkPrinters;
    view->resize(200, 100);
    // With nothing selected, a right press on a row must neither open the menu nor select that
    // row.
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, view->visualItemRect(view->item(0)).center());
    EXPECT_FALSE(list.MenuRightClick->isVisible());
    EXPECT_EQ(view->currentItem(), nullptr);
    bench.Select(1);
    // The press lands on the second row while the first is selected. The menu opens but the
    // current row stays 0, so the entries act on the selected printer and not on the one under the
    // pointer.
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, view->visualItemRect(view->item(1)).center());
    EXPECT_TRUE(list.MenuRightClick->isVisible());
    EXPECT_EQ(view->currentRow(), 0);
    list.MenuRightClick->hide();
}

// A repair from the menu: the bytes the printer got, the waits and whether it was read back.
struct RepairCase {
    const char* name;
    Action action;
    // What the printer must receive for the command alone; the read-back requests are added by the
    // test.
    std::string bytes;
    double wait; // 0: no refresh
};

// Each test starts with printer 1 selected and its window open, since a repair reads the printer
// back only when its window is displayed.
class Repair : public ::testing::TestWithParam<RepairCase> {
  protected:
    Bench bench;
    void SetUp() override {
        // The password the repair question is checked against; a scripted Yes has to carry the
        // same word to count.
        bench.settings().TheLevels.Item(1).stPassword = "secret";
        // The printer's window is open.
        ScriptHealthy(bench.tcp);
        bench.Select(1);
        bench.List().MenuRightClickSymbol_Click(Action::Display);
        ASSERT_NE(bench.WindowOf(1), nullptr);
        // Opening the window has just read the printer, so those bytes are dropped before the test
        // compares the traffic exactly.
        bench.tcp.ForgetReceived();
        bench.TakeMessages();
    }
};

TEST_P(Repair, SendsExactlyItsCommandThenWaitsAndReadsThePrinterAgain) {
    const RepairCase& c = GetParam();
    bench.ui().remarkAnswers.push_back({ScriptedUi::RemarkAnswer::Yes, "secret"});
    bench.List().MenuRightClickSymbol_Click(c.action);
    std::string expected = c.bytes;
    // Init, for instance, must give the CINIT command, one wait of 2.0 and then these four
    // requests in this order.
    if (c.wait > 0) expected += Command("Z9") + Command("ZH") + Command("ZX") + Command("ZY");
    // Without a read-back the command may return before the fake printer has taken in its bytes,
    // so the test waits for them before comparing.
    ASSERT_TRUE(bench.tcp.WaitForReceived(c.bytes.size(), 2000ms));
    EXPECT_EQ(bench.tcp.Received(), expected);
    EXPECT_EQ(bench.waits, c.wait > 0 ? std::vector<double>{c.wait} : std::vector<double>{});
    // The conversation must be released at the end, or every later one would be refused.
    EXPECT_FALSE(PrinterConversation::IsBusy());
}

// Iprog is the one case with a wait of 0, so any request after its command makes the exact
// comparison fail.
INSTANTIATE_TEST_SUITE_P(Commands, Repair,
                         ::testing::Values(RepairCase{"DeleteErrors", Action::DeleteErrors, Command("DZ"),
                                                      3.0},
                                           RepairCase{"Init", Action::Init, Command("CINIT"), 2.0},
                                           RepairCase{"Inew", Action::Inew, Command("CINEW"), 4.0},
                                           RepairCase{"Iprog", Action::Iprog, Command("CIPROG"), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Repair, AWrongPasswordKeepsYesShutAndSendsNothing) {
    // The script tries to press Yes with a wrong word; the command must then be treated as not
    // confirmed.
    bench.ui().remarkAnswers.push_back({ScriptedUi::RemarkAnswer::Yes, "guess"});
    bench.List().MenuRightClickSymbol_Click(Action::Init);
    ASSERT_EQ(bench.ui().remarks.size(), 1u);
    // This is the password the question demanded, not the one that was typed.
    EXPECT_EQ(bench.ui().remarks[0].password, "secret");
    EXPECT_EQ(bench.ui().remarks[0].line2, Text(2500));
    EXPECT_EQ(bench.tcp.ReceivedCount(), 0u);
    EXPECT_TRUE(bench.waits.empty());
}

// Two separate reasons for skipping the read-back, tested one after the other. In both the repair
// command itself still goes out.
TEST_F(Repair, WithoutTheRefreshRightOrWithTheWindowClosedNothingIsReadBack) {
    bench.GrantAllBut({"FunctionRefresh"});
    bench.List().MenuRightClickSymbol_Click(Action::DeleteErrors);
    ASSERT_TRUE(bench.tcp.WaitForReceived(Command("DZ").size(), 2000ms));
    EXPECT_EQ(bench.tcp.Received(), Command("DZ"));
    EXPECT_TRUE(bench.waits.empty());

    // The refresh right is given back first, so the closed window is the only reason left for not
    // reading the printer.
    bench.GrantAllBut({});
    // The form sits inside a parent widget, and it is this parent that gets closed. Pending
    // deletions are then processed before the displayed flag is checked.
    bench.WindowOf(1)->parentWidget()->close();
    ProcessDeletions();
    EXPECT_FALSE(bench.settings().ThePrinterNetwork.Item(1).bDisplayed);
    // The first DZ is still in the record and would otherwise satisfy the next wait at once.
    bench.tcp.ForgetReceived();
    bench.List().MenuRightClickSymbol_Click(Action::DeleteErrors);
    ASSERT_TRUE(bench.tcp.WaitForReceived(Command("DZ").size(), 2000ms));
    EXPECT_EQ(bench.tcp.Received(), Command("DZ"));
    EXPECT_TRUE(bench.waits.empty());
}

TEST_F(Repair, FirmwareLoadModeAsksFirstAndNoSendsNothing) {
    bench.ui().remarkAnswers.push_back({ScriptedUi::RemarkAnswer::No, ""});
    bench.List().MenuRightClickSymbol_Click(Action::Iprog);
    // Exactly one question must have been asked, which separates a refusal by the user from a
    // command that never started.
    ASSERT_EQ(bench.ui().remarks.size(), 1u);
    EXPECT_EQ(bench.ui().remarks[0].line1, Text(2463));
    EXPECT_EQ(bench.tcp.ReceivedCount(), 0u);
}

TEST(Conversation, ASecondReadBackCannotStartWhileOneRuns) {
    Bench bench;
    // Printer 2 is able to answer, so a second conversation that did start would show up in its
    // received bytes.
    ScriptHealthy(bench.pty);
    // The late answer keeps the first read-back open for 300 ms, and the timer below runs inside
    // it after 100 ms.
    bench.tcp.On(Command("Z9"), Answer::Late(GroupReply(), 300ms));
    bench.tcp.On(Command("ZH"), Answer::Bytes(ObjectList({})));
    bench.tcp.On(Command("ZX"), Answer::Bytes(kSystemVariables));
    bench.tcp.On(Command("ZY"), Answer::Bytes(kMechanicalVariables));
    FormAllNetwork& list = bench.List();
    bool checked = false;
    QTimer::singleShot(100, [&] {
        checked = true;
        EXPECT_TRUE(PrinterConversation::IsBusy());
        // The menu can still be built during a conversation, but each of its commands must be
        // disabled.
        for (QAction* action : list.BuildPrinterMenu()->actions())
            if (!action->isSeparator()) {
                EXPECT_FALSE(action->isEnabled());
            }
        EXPECT_FALSE(bench.main->ToolbarButton(frmMain::kButtonRefresh)->isEnabled());
        EXPECT_FALSE(bench.main->ToolbarButton(frmMain::kButtonCloseAll)->isEnabled());
        // From here on each way to start a conversation is tried on printer 2: the direct call,
        // the double click, a repair command and the delayed refresh. The check that printer 2
        // received nothing covers them all.
        EXPECT_FALSE(list.SaveDisplayPrinterData(2, "Display"));
        bench.Select(2);
        list.ListNetworkPrinters_DblClick();
        list.MenuRightClickSymbol_Click(Action::DeleteErrors);
        double seconds = 1.0;
        int16_t two = 2;
        list.WaitAndRefresh(seconds, two);
    });
    EXPECT_TRUE(list.SaveDisplayPrinterData(1, "Display"));
    EXPECT_TRUE(checked);
    EXPECT_EQ(bench.pty.ReceivedCount(), 0u);
    // The button must come back once the read-back is over, or the user could not refresh again.
    EXPECT_TRUE(bench.main->ToolbarButton(frmMain::kButtonRefresh)->isEnabled());
    EXPECT_EQ(Transcript(bench.tcp.Received()), (std::vector<std::string>{"Z9", "ZH", "ZX", "ZY"}));
}

TEST(WindowSlots, APrinterKeepsItsWindowAndAStaleSlotGetsANewOne) {
    Bench bench;
    ScriptHealthy(bench.tcp);
    ScriptHealthy(bench.pty);
    FormAllNetwork& list = bench.List();
    list.SaveDisplayPrinterData(1, "Display");
    FormOnePrinter* first = bench.WindowOf(1);
    ASSERT_NE(first, nullptr);
    // Reading the same printer a second time must reuse its window, so the pointer and the
    // document count stay the same.
    list.SaveDisplayPrinterData(1, "Display");
    EXPECT_EQ(bench.WindowOf(1), first);
    EXPECT_EQ(bench.main->PrinterDocumentCount(), 1);
    // Printer 2 claims printer 1's slot: it must not take that window over.
    CPrinterNetwork& two = bench.settings().ThePrinterNetwork.Item(2);
    // The state is forged by hand: printer 2 is marked as displayed and given printer 1's document
    // number, although it has no window yet.
    two.bDisplayed = true;
    two.iDocumentNumber = bench.settings().ThePrinterNetwork.Item(1).iDocumentNumber;
    list.SaveDisplayPrinterData(2, "Display");
    FormOnePrinter* second = bench.WindowOf(2);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Each window must still know its own printer; had the slot been taken over, the first one
    // would now carry index 2.
    EXPECT_EQ(first->GlobalNetworkPrinterIndex, 1);
    EXPECT_EQ(second->GlobalNetworkPrinterIndex, 2);
    EXPECT_EQ(bench.main->PrinterDocumentCount(), 2);
}

TEST(WindowSlots, FillPrintersReadsBackEveryPrinterWhoseWindowIsOpen) {
    Bench bench;
    ScriptHealthy(bench.tcp);
    ScriptHealthy(bench.pty);
    bench.List().SaveDisplayPrinterData(2, "Display");
    // Forgets the read-back from opening the window, so the four requests checked below can only
    // come from the toolbar button.
    bench.pty.ForgetReceived();
    bench.main->ToolbarButton(frmMain::kButtonRefresh)->trigger();
    // Printer 1 could answer but has no window open, so the refresh must pass it by.
    EXPECT_EQ(bench.tcp.ReceivedCount(), 0u);
    EXPECT_EQ(Transcript(bench.pty.Received()), (std::vector<std::string>{"Z9", "ZH", "ZX", "ZY"}));
}

} // namespace
