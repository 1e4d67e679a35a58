// The printer window on its own: its placement, title, the reply-to-tree step and its sizes.
#include "PrinterScripts.h"
#include "ScreensTestSupport.h"

#include "app/core/AppSettings.h"
#include "app/objects/SavedObject.h"
#include "app/objects/TreeModelView.h"
#include "tests/app/objects/TreeDump.h"

#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

using namespace screentest;

// Opens a printer window through the main window's LoadNewDoc and hands it reply texts directly
// with FillTreeWithEscZxx, so no printer has to answer. The tests follow the window's effects on
// shared state: the stored placement section, the printer's entry in the network settings and the
// tree model. Placement values must be stored before Open, because the window takes its position
// from them while it is being created.
class PrinterWindow : public ::testing::Test {
  protected:
    Bench bench;
    // LoadNewDoc gives a slot number, which PrinterDocument turns into the window. The cast yields
    // null for a missing or different document, so callers assert the result before using it.
    FormOnePrinter* Open(int16_t printer) {
        const int16_t slot = bench.main->LoadNewDoc(printer, frmMain::DocumentKind::PrinterWindow);
        return qobject_cast<FormOnePrinter*>(bench.main->PrinterDocument(slot));
    }
};

TEST_F(PrinterWindow, OpensHiddenWithItsTitleAndItsStoredPlacement) {
    const std::string section =
        "FormOnePrinter-" + bench.settings().ThePrinterNetwork.Item(2).TheComm.StringToDisplay() + "Line B";
    // Written as "left" here but read back as "Left" after the close: setting names have to match
    // whatever their case.
    AppSettings::SaveSetting(section, "left", "1500");
    AppSettings::SaveSetting(section, "Top", "750");
    AppSettings::SaveSetting(section, "Width", "6000");
    AppSettings::SaveSetting(section, "Height", "4500");
    FormOnePrinter* window = Open(2);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetPlacementSection(), section);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString(), SavedObject::PrinterDisplayName(2, bench.settings()));
    // The stored place is that of the surrounding MDI frame, not of the form inside it.
    QWidget* frame = window->parentWidget();
    EXPECT_EQ(Displays::ToTwips(frame->x()), 1500);
    EXPECT_EQ(Displays::ToTwips(frame->y()), 750);
    EXPECT_EQ(Displays::ToTwips(frame->width()), 6000);
    EXPECT_EQ(Displays::ToTwips(frame->height()), 4500);
    // Opening alone reads nothing from the printer; the tree stays empty until a reply is filled
    // in.
    EXPECT_EQ(window->TreePrinterData.Count(), 0u);
    EXPECT_TRUE(bench.settings().ThePrinterNetwork.Item(2).bDisplayed);
    // Closing writes the place back and frees the printer.
    frame->move(Displays::FromTwips(3000), Displays::FromTwips(1200));
    frame->close();
    // Qt carries out deferred deletions from the event loop, so they are run here before the
    // results are checked. The window and frame pointers must not be used after this.
    ProcessDeletions();
    EXPECT_EQ(AppSettings::GetSetting(section, "Left"), "3000");
    EXPECT_EQ(AppSettings::GetSetting(section, "Top"), "1200");
    EXPECT_FALSE(bench.settings().ThePrinterNetwork.Item(2).bDisplayed);
    // -1 marks a printer without a window, since 0 can be a slot number.
    EXPECT_EQ(bench.settings().ThePrinterNetwork.Item(2).iDocumentNumber, -1);
    EXPECT_EQ(bench.main->PrinterDocumentCount(), 0);
}

TEST_F(PrinterWindow, RepliesFillTheTreeAndOddRepliesChangeNothingOrLittle) {
    FormOnePrinter* window = Open(1);
    ASSERT_NE(window, nullptr);
    std::string group = GroupReply();
    EXPECT_TRUE(window->FillTreeWithEscZxx(group, "Esc_Z9.Req"));
    EXPECT_EQ(bench.settings().ThePrinterNetwork.Item(1).stPrinterModel, "TX-200");
    const std::string afterGroup = objtest::Dump(window->TreePrinterData);
    std::string odd = "anything";
    EXPECT_TRUE(window->FillTreeWithEscZxx(odd, "Esc_ZQ.Req"));
    // Request names are matched by exact case: this spelling is treated like the unknown
    // Esc_ZQ.Req, accepted with true and without effect. Had it counted as a group reply,
    // "anything" would have emptied the tree.
    EXPECT_TRUE(window->FillTreeWithEscZxx(odd, "esc_z9.req"));
    EXPECT_EQ(objtest::Dump(window->TreePrinterData), afterGroup);
    // A mechanical dump without variables adds its folder only and says nothing.
    std::string empty = "OK\n";
    EXPECT_TRUE(window->FillTreeWithEscZxx(empty, "Esc_ZY.Req"));
    std::string system = kSystemVariables;
    EXPECT_TRUE(window->FillTreeWithEscZxx(system, "Esc_ZX.Req"));
    // Also sets up the check after the garbage reply: SPEED must be there now for its absence to
    // prove that the tree was emptied.
    EXPECT_NE(window->TreePrinterData.Find("SPEED"), nullptr);
    // The unaddressed requests match whichever printer answered: no network-number message.
    EXPECT_TRUE(bench.TakeMessages().empty());
    // A group reply that does not parse still empties the tree and clears the model.
    std::string garbage = "garbage";
    EXPECT_TRUE(window->FillTreeWithEscZxx(garbage, "Esc_Z9.Req"));
    EXPECT_EQ(window->TreePrinterData.Find("SPEED"), nullptr);
    EXPECT_EQ(bench.settings().ThePrinterNetwork.Item(1).stPrinterModel, "");
}

TEST_F(PrinterWindow, AnObjectListTheTreeCannotTakeAsksForTheOlderLists) {
    FormOnePrinter* window = Open(1);
    ASSERT_NE(window, nullptr);
    std::string group = GroupReply();
    window->FillTreeWithEscZxx(group, "Esc_Z9.Req");
    std::string list = ObjectList({"ODD0", "LABEL4"});
    // False is the signal to the caller to ask again with the older list requests.
    EXPECT_FALSE(window->FillTreeWithEscZxx(list, "Esc_ZH.Req"));
    std::string formats = ObjectList({"ODD0"});
    // The same odd name is taken under Esc_ZF.Req, so the refusal belongs to the Esc_ZH.Req reply
    // and the fallback cannot loop.
    EXPECT_TRUE(window->FillTreeWithEscZxx(formats, "Esc_ZF.Req"));
}

TEST_F(PrinterWindow, TheTreeFollowsTheWindowButNeverBelowNothing) {
    FormOnePrinter* window = Open(1);
    ASSERT_NE(window, nullptr);
    bench.main->show();
    bench.main->ShowChild(window);
    window->parentWidget()->resize(Displays::FromTwips(6000), Displays::FromTwips(4000));
    // Lets pending resize and layout events reach the form before its sizes are measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->TreeView->x(), 0);
    EXPECT_EQ(window->TreeView->width(), window->width() - Displays::FromTwips(100));
    EXPECT_EQ(window->TreeView->height(), window->height() - Displays::FromTwips(400));
    // Smaller than the margins of 100 and 400 twips, so the plain subtraction would go below zero;
    // both sizes must stop at 0.
    window->resize(3, 3);
    EXPECT_EQ(window->TreeView->width(), 0);
    EXPECT_EQ(window->TreeView->height(), 0);
}

} // namespace
