// Every window the main window opens lies wholly inside its window area: on a first start (the
// windows at their design sizes, the object library beside the printer list, the editor where
// the area puts it) and on a start after the windows were placed on a bigger screen.
#include "StartupTestSupport.h"

#include "app/core/AppSettings.h"
#include "app/core/Displays.h"
#include "app/core/ScreenSlots.h"
#include "app/core/WindowFrame.h"
#include "app/editor/FormEditVariables.h"
#include "app/objects/EditorSlots.h"
#include "app/shell/frmMain.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <sstream>

#include <gtest/gtest.h>

using startuptest::Machine;
using startuptest::processDeletions;

namespace {

const std::string ESC = "\x1b";

std::string Describe(const QRect& r) {
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return out.str();
}

class WindowArea : public ::testing::Test {
  protected:
    WindowArea() {
        InstallProgramScreens(); // the machine puts its own screens back when it ends
        // Something in the formats folder, so that the object library opens on the first start.
        std::filesystem::create_directories(machine.programFile("Formats"));
        testsupport::writeFile(machine.programFile("Formats") / "LABEL.FRM", kFormat);
    }
    ~WindowArea() override {
        if (window) Machine::Close(window);
    }

    // A start of the program on a screen where its main window is this large.
    void StartAt(const QSize& size) {
        AppSettings::SaveSetting("frmMain", "MainWidth", std::to_string(Displays::ToTwips(size.width())));
        AppSettings::SaveSetting("frmMain", "MainHeight", std::to_string(Displays::ToTwips(size.height())));
        // A level that works with objects: the object library opens beside the printer list.
        machine.loginAnswers = {std::string("7319")};
        window = machine.Start("/LOGIN");
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->size(), size);
        auto& printers = window->GlobalSettings.ThePrinterNetwork;
        while (printers.Count() < 1)
            printers.Add(std::string());
    }

    // The windows a technician opens next: a printer's window, the format editor, the variable
    // dialog and the object viewer.
    void OpenTheOtherWindows() {
        const int16_t slot = window->LoadNewDoc(1, frmMain::DocumentKind::PrinterWindow);
        window->ShowChild(window->PrinterDocument(slot));
        FormatEditorEntries* editor = EditorSlots::OpenFormatEditor();
        ASSERT_NE(editor, nullptr);
        const std::string file = (machine.programFile("Formats") / "LABEL.FRM").string();
        editor->Initialize_EditFormat("LABEL", file, window->GlobalSettings, 0, false);
        editor->ManageTheEdit(kFormat);
        VariablesEditorEntries* variables = EditorSlots::OpenVariablesEditor(1);
        ASSERT_NE(variables, nullptr);
        variables->ChangeAVariable("SPEED", "SPEED", "150");
        ObjectViewerEntries* viewer = EditorSlots::OpenObjectViewer();
        ASSERT_NE(viewer, nullptr);
        viewer->Initialize("LABEL", file);
        viewer->ViewTheFont();
        processDeletions();
    }

    QMdiArea* Area() const { return window->findChild<QMdiArea*>("MdiArea"); }
    QList<QMdiSubWindow*> Frames() const { return Area()->subWindowList(QMdiArea::CreationOrder); }

    void ExpectEveryWindowInside() {
        const QRect room = Area()->viewport()->rect();
        ASSERT_GE(Frames().size(), 6) << "list, library, printer, format editor, variables, viewer";
        for (QMdiSubWindow* frame : Frames()) {
            SCOPED_TRACE(frame->widget()->metaObject()->className());
            EXPECT_TRUE(frame->isVisible());
            EXPECT_TRUE(room.contains(frame->geometry()))
                << Describe(frame->geometry()) << " in " << Describe(room);
        }
    }

    const std::string kFormat = ESC + "0FLABEL\r\n" + ESC + "0T0010001000ABC\r\n" + ESC + "0K\r\n";
    Machine machine;
    std::unique_ptr<frmMain> window;
};

TEST_F(WindowArea, OnAFirstStartEveryWindowOpensInsideTheArea) {
    StartAt(QSize(1280, 1024));
    EXPECT_TRUE(frmMain::IsItFirstRun()) << "no place of the main window is stored yet";
    OpenTheOtherWindows();
    ExpectEveryWindowInside();
}

TEST_F(WindowArea, WindowsPlacedOnABiggerScreenAreMovedInOnASmallerOne) {
    StartAt(QSize(2560, 1440));
    OpenTheOtherWindows();
    // Every window to the far corner of the big area, where it is kept when the program closes.
    const QRect big = Area()->viewport()->rect();
    for (QMdiSubWindow* frame : Frames())
        frame->move(big.right() + 1 - frame->width(), big.bottom() + 1 - frame->height());
    const QRect variables = WindowFrame::Of(window->CurrentVariablesEditor())->geometry();
    Machine::Close(window);
    // The variable dialog keeps no place of its own: it is given one as the others keep theirs.
    AppSettings::SaveSetting(FormEditVariables::kPlacementSection, "Left",
                             std::to_string(Displays::ToTwips(variables.x())));
    AppSettings::SaveSetting(FormEditVariables::kPlacementSection, "Top",
                             std::to_string(Displays::ToTwips(variables.y())));

    StartAt(QSize(1280, 1024));
    OpenTheOtherWindows();
    ExpectEveryWindowInside();
}

TEST_F(WindowArea, APrinterListLongerThanTheAreaStaysInsideIt) {
    StartAt(QSize(1280, 1024));
    auto& printers = window->GlobalSettings.ThePrinterNetwork;
    while (printers.Count() < 80)
        printers.Add(std::string());
    // The screens are built again, the list a line longer for each printer.
    window->ToolbarButton(frmMain::kButtonRefresh)->trigger();
    processDeletions();
    QWidget* list = WindowFrame::Of(window->PrinterListWindow());
    const QRect room = Area()->viewport()->rect();
    EXPECT_TRUE(room.contains(list->geometry())) << Describe(list->geometry()) << " in " << Describe(room);
    EXPECT_EQ(list->height(), room.height());
}

} // namespace
