// An editor holding changes keeps the main window's roads that close every window from going
// on: close-all, log-off, the settings button and closing the program stop at a No.
#include "StartupTestSupport.h"

#include "app/core/Displays.h"
#include "app/shell/frmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QPointer>
#include <QToolBar>

#include <algorithm>

#include <gtest/gtest.h>

using startuptest::Machine;
using startuptest::processDeletions;

namespace {

using Action = ScriptedUi::RemarkAnswer::Action;

// An editor window that asks before its changes are lost, as the format editor does.
class ChangedEditor : public QWidget, public EditorScreen {
  public:
    // The window itself is the screen, so the pointers the fixture takes from CurrentFormatEditor
    // can be cast back to this class.
    QWidget* Window() override { return this; }
    bool changed = true;

  protected:
    // The question is put only while changes are held. A No ignores the event, and Qt then leaves
    // the window open, which is what the road has to notice.
    void closeEvent(QCloseEvent* event) override {
        if (changed && !Displays::AskYesNo("2508", "2468")) event->ignore();
    }
};

// The key names the toolbar action to look up and also ends the test's name; for the road without
// the toolbar it does only the latter.
struct Road {
    const char* key;
    bool viaToolbar;
};

class ChangedEditors : public ::testing::TestWithParam<Road> {
  protected:
    ChangedEditors() {
        // Replaced before the editors are opened, so LoadNewDoc builds ChangedEditor windows; the
        // destructor's cast relies on this.
        Screens().formatEditor = [](MainWindowSlots&) { return std::make_unique<ChangedEditor>(); };
        window = machine.Start();
        auto& printers = window->GlobalSettings.ThePrinterNetwork;
        while (printers.Count() < 1)
            printers.Add(std::string());
        window->LoadNewDoc(1, frmMain::DocumentKind::PrinterWindow);
        printerWindow = window->PrinterDocument(0);
        for (QPointer<QWidget>* editor : {&first, &second}) {
            window->LoadNewDoc(0, frmMain::DocumentKind::FormatEditor);
            *editor = window->CurrentFormatEditor();
        }
        // Starting and opening the windows may log events too, so the log is emptied to hold only
        // what the road itself causes.
        machine.log.events.clear();
    }
    // After a No both editors still hold changes. Clearing the flags first lets the window close
    // without further questions.
    ~ChangedEditors() override {
        for (QPointer<QWidget>* editor : {&first, &second})
            if (*editor) static_cast<ChangedEditor*>(editor->data())->changed = false;
        if (window) Machine::Close(window);
    }
    void Take() {
        const Road road = GetParam();
        if (road.viaToolbar)
            window->tbToolBar->findChild<QAction*>(road.key)->trigger();
        else
            window->close();
        // Windows that Qt deletes later are gone only after this step, and the QPointers turn null
        // with them.
        processDeletions();
    }
    int Questions() {
        const auto& remarks = machine.ui().remarks;
        return static_cast<int>(std::count_if(remarks.begin(), remarks.end(),
                                              [](const RemarkRequest& r) { return r.line1 == "2508"; }));
    }

    // Declared before the window, so it is destroyed after it.
    Machine machine;
    std::unique_ptr<frmMain> window;
    QPointer<QWidget> printerWindow;
    QPointer<QWidget> first;
    QPointer<QWidget> second;
};

TEST_P(ChangedEditors, NoKeepsEveryWindowAndStopsTheRoad) {
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    // One No for two editors: a road that asked the second editor as well would make Questions()
    // 2.
    machine.ui().remarkAnswers = {{Action::No, ""}};
    machine.loginAnswers = {std::string("7319")};
    Take();
    EXPECT_EQ(Questions(), 1) << "the road stops at the first No";
    EXPECT_FALSE(first.isNull());
    EXPECT_FALSE(second.isNull());
    EXPECT_FALSE(printerWindow.isNull());
    EXPECT_EQ(window->PrinterDocumentCount(), 1);
    EXPECT_TRUE(machine.log.events.empty()) << "nothing was built again, no dialog opened";
    EXPECT_EQ(machine.loginWindows, 0);
    EXPECT_TRUE(window->isVisible());
}

TEST_P(ChangedEditors, YesForEachEditorLetsTheRoadGoOn) {
    ASSERT_NE(window, nullptr);
    // Each editor asks for itself, so two answers are needed.
    machine.ui().remarkAnswers = {{Action::Yes, ""}, {Action::Yes, ""}};
    machine.loginAnswers = {std::string("7319")};
    Take();
    EXPECT_EQ(Questions(), 2);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(printerWindow.isNull());
    // The toolbar roads end with a main window still in use, while closing the program hides it.
    if (GetParam().viaToolbar) {
        EXPECT_TRUE(window->isVisible());
        EXPECT_NE(window->PrinterListWindow(), nullptr) << "the screens are built again";
    } else {
        EXPECT_FALSE(window->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, ChangedEditors,
                         ::testing::Values(Road{"CloseAll", true}, Road{"LogOff", true},
                                           Road{"Settings", true}, Road{"Close", false}),
                         [](const auto& info) { return std::string(info.param.key); });

} // namespace
