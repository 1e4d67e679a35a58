// The editors as windows of the main window's area: each closes whole (no empty frame is left
// after Save, Save as, Send, OK or Cancel), the format editor opens at its design size and then
// where and as large as it was closed, and a close asked for while its text goes out to a slow
// printer waits until the text has gone whole.
#include "app/core/AppSettings.h"
#include "app/core/WindowFrame.h"
#include "app/editor/FormEditFormat.h"
#include "app/editor/FormEditObject.h"
#include "app/editor/FormEditVariables.h"
#include "app/editor/FormSaveAs.h"
#include "app/objects/EditorSlots.h"
#include "app/objects/ModalDialogs.h"
#include "app/screens/PrinterScripts.h"
#include "app/screens/ScreensTestSupport.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

using namespace screentest;

namespace {

const std::string ESC = "\x1b";

class EditorWindows : public ::testing::Test {
  public:
    EditorWindows() {
        for (const char* section : {FormEditFormat::kPlacementSection, FormEditObject::kPlacementSection})
            AppSettings::DeleteSection(section);
        bench.main->show();
        bench.List();
        ScriptHealthy(bench.tcp);
        bench.main->LoadNewDoc(1, frmMain::DocumentKind::PrinterWindow);
    }
    QList<QMdiSubWindow*> Frames() const {
        return bench.main->findChild<QMdiArea*>("MdiArea")->subWindowList();
    }
    // A format editor on a file of the formats folder, or on a text from printer 1.
    QPointer<FormEditFormat> OpenFormat(bool fromFile, const std::string& text) {
        FormatEditorEntries* entries = EditorSlots::OpenFormatEditor();
        EXPECT_NE(entries, nullptr);
        if (!entries) return nullptr;
        std::string file;
        if (fromFile) {
            file = (bench.Scratch() / "LABEL.FRM").string();
            testsupport::writeFile(file, text);
        }
        entries->Initialize_EditFormat("LABEL", file, bench.settings(), fromFile ? 0 : 1, false);
        entries->ManageTheEdit(text);
        return QPointer<FormEditFormat>(dynamic_cast<FormEditFormat*>(entries));
    }

    const std::string kText = ESC + "0FLABEL\r\n" + ESC + "0T0010001000ABC\r\n" + ESC + "0K\r\n";
    Bench bench;
};

// One way an editor closes itself: what opens it and what is pressed.
struct SelfClose {
    const char* name;
    std::function<QPointer<QWidget>(EditorWindows&)> act;
};

void PrintTo(const SelfClose& road, std::ostream* out) {
    *out << road.name;
}

class EditorsCloseWhole : public EditorWindows, public ::testing::WithParamInterface<SelfClose> {};

// The variable dialog of printer 1 with one value changed, ready for OK or Cancel.
FormEditVariables* OpenChangedVariables(EditorWindows& t) {
    VariablesEditorEntries* entries = EditorSlots::OpenVariablesEditor(1);
    entries->Initialize(1, false);
    entries->ChangeAVariable("SPEED", "SPEED", "150");
    return qobject_cast<FormEditVariables*>(t.bench.main->CurrentVariablesEditor());
}

TEST_P(EditorsCloseWhole, NoEmptyWindowIsLeftBehind) {
    const int before = static_cast<int>(Frames().size());
    QPointer<QWidget> editor = GetParam().act(*this);
    Settle();
    EXPECT_TRUE(editor.isNull()) << "the editor closed";
    EXPECT_EQ(static_cast<int>(Frames().size()), before) << "its frame went with it";
    for (QMdiSubWindow* frame : Frames())
        EXPECT_NE(frame->widget(), nullptr) << "no empty frame is left in the window area";
}

INSTANTIATE_TEST_SUITE_P(
    Closing, EditorsCloseWhole,
    ::testing::Values(SelfClose{"FormatSave",
                                [](EditorWindows& t) {
                                    QPointer<FormEditFormat> editor = t.OpenFormat(true, t.kText);
                                    editor->cmdSave->click();
                                    return QPointer<QWidget>(editor.data());
                                }},
                      SelfClose{"FormatSaveAs",
                                [](EditorWindows& t) {
                                    t.bench.settings().TheDirectories->AvailableObjFormats =
                                        t.bench.Scratch().string();
                                    QPointer<FormEditFormat> editor = t.OpenFormat(true, t.kText);
                                    objtest::WhenShown<FormSaveAs> dialog([](FormSaveAs& d) {
                                        d.TextFileName->setText("COPY");
                                        d.cmdSave->click();
                                    });
                                    editor->cmdSaveas->click();
                                    EXPECT_TRUE(std::filesystem::exists(t.bench.Scratch() / "COPY.FRM"));
                                    return QPointer<QWidget>(editor.data());
                                }},
                      SelfClose{"FormatSend",
                                [](EditorWindows& t) {
                                    QPointer<FormEditFormat> editor = t.OpenFormat(false, t.kText);
                                    editor->CmdSend->click();
                                    return QPointer<QWidget>(editor.data());
                                }},
                      SelfClose{"FormatCancel",
                                [](EditorWindows& t) {
                                    QPointer<FormEditFormat> editor = t.OpenFormat(true, t.kText);
                                    editor->cmdCancel->click();
                                    return QPointer<QWidget>(editor.data());
                                }},
                      SelfClose{"ViewerCancel",
                                [](EditorWindows& t) {
                                    const std::string file = (t.bench.Scratch() / "A.VAR").string();
                                    testsupport::writeFile(file, "abc");
                                    ObjectViewerEntries* viewer = EditorSlots::OpenObjectViewer();
                                    viewer->Initialize("A", file);
                                    viewer->ViewTheFont();
                                    QPointer<FormEditObject> window(
                                        qobject_cast<FormEditObject*>(t.bench.main->CurrentObjectViewer()));
                                    window->cmdCancel->click();
                                    return QPointer<QWidget>(window.data());
                                }},
                      SelfClose{"VariableSend",
                                [](EditorWindows& t) {
                                    QPointer<FormEditVariables> window(OpenChangedVariables(t));
                                    window->cmdOK->click();
                                    return QPointer<QWidget>(window.data());
                                }},
                      SelfClose{"VariableCancel",
                                [](EditorWindows& t) {
                                    QPointer<FormEditVariables> window(OpenChangedVariables(t));
                                    window->cmdCancel->click();
                                    return QPointer<QWidget>(window.data());
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorWindows, TheFormatEditorOpensAtItsDesignSizeThenWhereAndAsLargeAsItWasClosed) {
    QPointer<FormEditFormat> editor = OpenFormat(true, kText);
    ASSERT_FALSE(editor.isNull());
    QWidget* frame = WindowFrame::Of(editor);
    ASSERT_NE(frame, editor.data()) << "the editor lives in a frame of the window area";
    EXPECT_EQ(frame->size(), QSize(Displays::FromTwips(FormEditFormat::kDesignWidth),
                                   Displays::FromTwips(FormEditFormat::kDesignHeight)));
    // The design size leaves the buttons and the size line room for their words.
    EXPECT_GE(editor->cmdSaveas->width(), editor->cmdSaveas->sizeHint().width());
    EXPECT_GE(editor->TxtProperties->height(), editor->TxtProperties->sizeHint().height());
    const QRect moved(60, 30, 700, 520);
    frame->setGeometry(moved);
    editor->cmdCancel->click();
    Settle();
    ASSERT_TRUE(editor.isNull());
    EXPECT_EQ(AppSettings::GetSetting(FormEditFormat::kPlacementSection, "Width"), std::to_string(700 * 15));

    QPointer<FormEditFormat> again = OpenFormat(true, kText);
    ASSERT_FALSE(again.isNull());
    EXPECT_EQ(WindowFrame::Of(again)->geometry(), moved);
    again->cmdCancel->click();
    Settle();
}

// A close asked for while the editor's text goes out (the editor's own close box, or the main
// window's) waits until the text has gone whole.
class EditorClosedDuringSend : public EditorWindows, public ::testing::WithParamInterface<bool> {};

TEST_P(EditorClosedDuringSend, TheTextGoesWholeAndTheEditorClosesAfterwards) {
    const bool mainWindow = GetParam();
    // Enough lines that the text takes a while to go out, in blocks.
    std::string text = ESC + "0FLABEL\r\n";
    std::string sent = ESC + "0FLABEL\n";
    for (int line = 0; line < 1500; ++line) {
        const std::string field = ESC + "0T0010001000LINE" + std::to_string(line) + std::string(40, 'x');
        text += field + "\r\n";
        sent += field + "\n";
    }
    text += ESC + "0K\r\n";
    sent += ESC + "0K\n";
    QPointer<FormEditFormat> editor = OpenFormat(false, text);
    ASSERT_FALSE(editor.isNull());
    bench.tcp.ForgetReceived();
    bench.waits.clear();
    CloseWhenAsked close(bench.tcp,
                         mainWindow ? static_cast<QWidget*>(bench.main.get()) : WindowFrame::Of(editor));
    editor->CmdSend->click();
    ASSERT_TRUE(close.closed);
    ASSERT_TRUE(bench.tcp.WaitForReceived(sent.size(), 2000ms));
    EXPECT_EQ(bench.tcp.Received().substr(0, sent.size()), sent);
    Settle();
    EXPECT_TRUE(editor.isNull());
    for (QMdiSubWindow* frame : Frames())
        EXPECT_NE(frame->widget(), nullptr);
    // The printer window is read again after its pause unless the program is ending.
    EXPECT_EQ(bench.waits, mainWindow ? std::vector<double>{} : std::vector<double>{2.0});
    EXPECT_EQ(bench.main->isVisible(), !mainWindow);
}

INSTANTIATE_TEST_SUITE_P(Closing, EditorClosedDuringSend, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TheMainWindow" : "TheEditor"; });

} // namespace
