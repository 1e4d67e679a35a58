// What the printer list gives the other windows and keeps of its own: the new image in the
// object library, its byte buffer, its placement, and the read-back's remaining turns (a font
// list or a mechanical dump that gets no answer).
#include "PrinterScripts.h"
#include "ScreensTestSupport.h"

#include "app/core/AppSettings.h"
#include "app/objects/ClassPrinterMemory.h"
#include "app/objects/TreeModel.h"

#include <QMdiSubWindow>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace screentest;
using Action = FormAllNetwork::MenuAction;

// An object library that only keeps a tree and counts its fills.
class FakeLibrary : public QWidget, public ObjectLibraryScreen {
  public:
    explicit FakeLibrary(int& fills) : fills_(fills) {}
    QWidget* Window() override { return this; }
    void Initialize() override {}
    bool FillTreeObjects() override {
        ++fills_;
        return true;
    }
    TreeModel* TreeObj() override { return &tree; }
    TreeModel tree;

  private:
    int& fills_;
};

bool HoldsImage(const TreeModel& tree, const std::string& folder) {
    std::function<bool(const TreeNode&)> walk = [&](const TreeNode& node) {
        if (node.ImageFolder == folder) return true;
        for (const auto& child : node.Children())
            if (walk(*child)) return true;
        return false;
    };
    for (const auto& top : tree.TopLevel())
        if (walk(*top)) return true;
    return false;
}

class ListServices : public ::testing::Test {
  protected:
    Bench bench;
    int libraryFills = 0;
    void SetUp() override {
        Screens().objectLibrary = [this](MainWindowSlots&) {
            return std::make_unique<FakeLibrary>(libraryFills);
        };
    }
    FakeLibrary* Library() { return dynamic_cast<FakeLibrary*>(bench.main->ObjectLibraryWindow()); }
};

TEST_F(ListServices, ASavedImageJoinsTheLibraryTreeAndAnExportRefillsIt) {
    ScriptHealthy(bench.tcp);
    bench.Select(1);
    bench.List().MenuRightClickSymbol_Click(Action::Save);
    ASSERT_NE(Library(), nullptr);
    // The library lists the store as it stands, then a second image is saved.
    ClassPrinterMemory memory;
    memory.Initialize_All(bench.settings(), "");
    memory.GetPrinterMemories("", bench.Store(), &Library()->tree, nullptr);
    ASSERT_TRUE(HoldsImage(Library()->tree, "Data001"));
    bench.List().MenuRightClickSymbol_Click(Action::Save);
    EXPECT_TRUE(HoldsImage(Library()->tree, "Data002"));
    const int fills = libraryFills;
    bench.dialog().folder = (bench.Scratch() / "export").string();
    bench.List().MenuRightClickSymbol_Click(Action::Export);
    EXPECT_EQ(libraryFills, fills + 1);
    EXPECT_FALSE(HoldsImage(Library()->tree, "Data003"));
}

TEST_F(ListServices, TheByteBufferGivesAFileBackByteForByte) {
    const std::string bytes("\x00\r\n\xFF\x1B"
                            "0ZH\r\nOK\n",
                            12);
    testsupport::writeFile(bench.Scratch() / "object.VAR", bytes);
    ByteBuffer& buffer = bench.List().RichTextBoxTemp;
    ASSERT_TRUE(buffer.LoadFile((bench.Scratch() / "object.VAR").string()));
    EXPECT_EQ(buffer.Text(), bytes);
    ErrorMng::ClearPendingFailure();
    EXPECT_FALSE(buffer.LoadFile((bench.Scratch() / "missing.VAR").string()));
    EXPECT_TRUE(buffer.Text().empty());
    EXPECT_TRUE(ErrorMng::IsFailurePending());
    ErrorMng::ClearPendingFailure();
}

TEST_F(ListServices, TheListKeepsItsPlaceButItsHeightFollowsThePrinters) {
    AppSettings::SaveSetting("FormAllNetwork", "left", "1500");
    AppSettings::SaveSetting("FormAllNetwork", "top", "600");
    AppSettings::SaveSetting("FormAllNetwork", "Width", "4500");
    AppSettings::SaveSetting("FormAllNetwork", "Height", "3000");
    FormAllNetwork& list = bench.List();
    QWidget* frame = list.parentWidget();
    EXPECT_EQ(Displays::ToTwips(frame->x()), 1500);
    EXPECT_EQ(Displays::ToTwips(frame->y()), 600);
    EXPECT_EQ(Displays::ToTwips(frame->width()), 4500);
    EXPECT_EQ(Displays::ToTwips(frame->height()), 900);
    frame->move(Displays::FromTwips(3000), Displays::FromTwips(300));
    frame->close();
    ProcessDeletions();
    EXPECT_EQ(AppSettings::GetSetting("FormAllNetwork", "left"), "3000");
    EXPECT_EQ(AppSettings::GetSetting("FormAllNetwork", "top"), "300");
    EXPECT_EQ(AppSettings::GetSetting("FormAllNetwork", "Height"), "900");
}

TEST_F(ListServices, ADoubleClickWithoutASelectionReadsNothing) {
    ScriptHealthy(bench.tcp);
    bench.List().ListNetworkPrinters_DblClick();
    EXPECT_EQ(bench.tcp.ReceivedCount(), 0u);
    EXPECT_EQ(bench.main->PrinterDocumentCount(), 0);
}

TEST_F(ListServices, AFontListWithoutAnswerSkipsTheGraphicList) {
    bench.tcp.On(Command("Z9"), Answer::Bytes(GroupReply()));
    bench.tcp.On(Command("ZF"), Answer::Bytes(ObjectList({"LABEL"})));
    bench.tcp.On(Command("ZX"), Answer::Bytes(kSystemVariables));
    bench.tcp.On(Command("ZY"), Answer::Bytes(kMechanicalVariables));
    EXPECT_TRUE(bench.List().SaveDisplayPrinterData(1, "Display"));
    EXPECT_EQ(Transcript(bench.tcp.Received()),
              (std::vector<std::string>{"Z9", "ZH", "ZF", "ZA", "ZX", "ZY"}));
    EXPECT_EQ(bench.TakeMessages(), (std::vector<std::string>{Text(2509) + " / " + Text(2510)}));
    ASSERT_NE(bench.WindowOf(1), nullptr);
    EXPECT_FALSE(bench.WindowOf(1)->isHidden());
    EXPECT_NE(bench.WindowOf(1)->TreePrinterData.Find("DataFormats01"), nullptr);
}

TEST_F(ListServices, AMechanicalDumpWithoutAnswerStillShowsTheWindow) {
    ScriptHealthy(bench.tcp);
    bench.tcp.ClearScript();
    bench.tcp.On(Command("Z9"), Answer::Bytes(GroupReply()));
    bench.tcp.On(Command("ZH"), Answer::Bytes(kHealthyList));
    bench.tcp.On(Command("ZX"), Answer::Bytes(kSystemVariables));
    EXPECT_TRUE(bench.List().SaveDisplayPrinterData(1, "Display"));
    EXPECT_EQ(bench.TakeMessages(), (std::vector<std::string>{Text(2509) + " / " + Text(2510)}));
    ASSERT_NE(bench.WindowOf(1), nullptr);
    EXPECT_FALSE(bench.WindowOf(1)->isHidden());
    EXPECT_NE(bench.WindowOf(1)->TreePrinterData.Find("SPEED"), nullptr);
}

TEST_F(ListServices, TheListClosedWhileItsReadBackWaitsStaysUntilTheReadBackHasEnded) {
    ScriptHealthy(bench.tcp);
    bench.tcp.ClearScript();
    bench.tcp.On(Command("Z9"), Answer::Late(GroupReply(), 300ms));
    bench.tcp.On(Command("ZH"), Answer::Bytes(kHealthyList));
    bench.tcp.On(Command("ZX"), Answer::Bytes(kSystemVariables));
    bench.tcp.On(Command("ZY"), Answer::Bytes(kMechanicalVariables));
    FormAllNetwork& list = bench.List();
    bench.Select(1);
    QTimer::singleShot(100, [&] {
        list.parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    QPointer<FormAllNetwork> alive(&list);
    list.MenuRightClickSymbol_Click(Action::Display);
    EXPECT_FALSE(alive.isNull());
    EXPECT_EQ(Transcript(bench.tcp.Received()), (std::vector<std::string>{"Z9", "ZH", "ZX", "ZY"}));
    Settle();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(FormAllNetwork::Of(bench.main.get()), nullptr);
    ASSERT_NE(bench.WindowOf(1), nullptr);
    EXPECT_FALSE(bench.WindowOf(1)->isHidden());
    EXPECT_TRUE(bench.main->ToolbarButton(frmMain::kButtonRefresh)->isEnabled());
}

} // namespace
