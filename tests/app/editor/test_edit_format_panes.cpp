// The format editor's panes: the two boxes that choose them (one pane always stays), the size
// line with and without the print area, and Refresh, which previews the text as the printer
// gets it and shows it again in its normalised form.
#include "EditTestSupport.h"
#include "app/editor/FormEditFormat.h"
#include "app/editor/FormatPreviewPane.h"
#include "app/settings/CSettings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace {

const std::string F = "\x1b"
                      "0";

class EditorPanes : public ::testing::Test {
  protected:
    EditorPanes() {
        settings.Initialize_Allocation();
        settings.iCurrentLevel = 1;
        ClassLevel& level = settings.TheLevels.Item(1);
        for (const auto& r : ClassPrinterData::Rights())
            level.cDataVisible.*(r.member) = "YYY";
    }
    ~EditorPanes() override {
        if (editor) {
            editor->CheckFormatModified->setChecked(false);
            editor->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A format file opened on the first road (preview, then edit) or the third (view).
    void Open(const std::string& text, bool view) {
        const std::string file = (env / "PANE.FRM").string();
        testsupport::writeFile(file, text);
        editor = new FormEditFormat(settings);
        editor->Initialize_EditFormat("PANE", file, settings, 0, false);
        if (view) {
            editor->cTheFormat().FormatTextToEdit = text;
            editor->ViewTheFormat();
        } else {
            editor->ManageTheEdit(text);
        }
    }
    std::string SizeLine() const { return editor->TxtProperties->text().toStdString(); }

    edittest::Env env;
    CSettings settings;
    QPointer<FormEditFormat> editor;
};

TEST_F(EditorPanes, TheBoxesKeepOnePaneShown) {
    Open(F + "FA\r\n" + F + "K\r\n", false);
    ASSERT_FALSE(editor->FrameCmdPreview->isHidden());
    struct Row {
        bool edit, preview;
        bool editEnabled, previewEnabled;
        bool textShown, previewShown;
    };
    // Neither box ticked changes no pane: the row before it leaves the text pane alone.
    const Row rows[] = {
        {true, true, true, true, true, true},
        {true, false, false, true, true, false},
        {false, true, true, false, false, true},
        {false, false, true, false, false, true},
    };
    for (const Row& r : rows) {
        editor->CheckEdit->setChecked(r.edit);
        editor->CheckPreview->setChecked(r.preview);
        emit editor->CheckPreview->clicked(r.preview);
        const std::string row = std::to_string(r.edit) + std::to_string(r.preview);
        EXPECT_EQ(editor->CheckEdit->isEnabled(), r.editEnabled) << row;
        EXPECT_EQ(editor->CheckPreview->isEnabled(), r.previewEnabled) << row;
        EXPECT_EQ(!editor->RichText->isHidden(), r.textShown) << row;
        EXPECT_EQ(!editor->Preview->isHidden(), r.previewShown) << row;
    }
}

TEST_F(EditorPanes, TheSizeLineShowsThePrintAreaOnlyWhenEditing) {
    const std::string text = F + "FA\r\n" + F + "K\r\n";
    Open(text, false);
    const std::size_t shown = editor->RichText->Bytes().size();
    const std::string counts = "0.00" + std::to_string(shown) + " KB(" + std::to_string(shown) + " bytes)";
    // No printer: the print area of an empty model, 640 x 640 dots, both sides in millimetres
    // (text 355 is the metre).
    EXPECT_EQ(SizeLine(), counts + "  [53.33mm-53.33mm]");
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Open(text, true);
    EXPECT_EQ(SizeLine(),
              "0.0" + std::to_string(text.size()) + " KB(" + std::to_string(text.size()) + " bytes)");
    EXPECT_TRUE(editor->CmdRefreshPreview->isHidden());
}

TEST_F(EditorPanes, RefreshPreviewsThePrinterTextAndShowsItAgainNormalised) {
    // A lone CR stays in the editable form but never reaches the printer.
    Open(F + "FLABEL\r\n" + F + "L0020004004000200000400004\rX\r\n" + F + "K\r\n", false);
    const std::string normalised = "FLABEL\nL0020004004000200000400004X\nK\n";
    for (const bool typed : {false, true}) {
        if (typed) QTest::keyClicks(editor->RichText, "F");
        editor->CmdRefreshPreview->click();
        EXPECT_EQ(editor->RichText->Bytes(), (typed ? "F" : "") + normalised) << typed;
        EXPECT_EQ(editor->CheckFormatModified->isChecked(), typed) << "the flag stays as it was";
        EXPECT_EQ(editor->Preview->stImagePreviewFullFilename, env.path() + "TVL.TMP.Bmp");
        EXPECT_EQ(testsupport::readFile(env / "TVL.TMP"),
                  F + (typed ? "F" : "") + "FLABEL\n" + F + "L0020004004000200000400004X\n" + F + "K\n\r\n");
    }
    EXPECT_FALSE(editor->Preview->ImageFormat->pixmap().isNull()) << "the printer text was previewed";
}

// The whole window shrunk to a few pixels with the picture shown: the panes keep what they show.
TEST_F(EditorPanes, AWindowShrunkToAlmostNothingKeepsItsPicture) {
    Open(F + "FLABEL\r\n" + F + "L0020004004000200000400004\r\n" + F + "K\r\n", false);
    editor->show();
    editor->CmdRefreshPreview->click();
    ASSERT_FALSE(editor->Preview->ImageFormat->pixmap().isNull());
    const qint64 shown = editor->Preview->ImageFormat->pixmap().cacheKey();
    for (const QSize size : {QSize(50, 50), QSize(1, 1), QSize(50, 50), QSize(800, 600)}) {
        editor->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(editor->Preview->ImageFormat->pixmap().cacheKey(), shown);
    }
    EXPECT_FALSE(editor->CheckFormatModified->isChecked());
}

} // namespace
