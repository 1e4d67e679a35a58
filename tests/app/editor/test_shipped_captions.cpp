// The editor's captions with the language file the program ships: each label says what its field
// is (none reads as an error message), the error texts keep their words, and the preview's size
// line gives both sides of the print area in millimetres.
#include "app/core/AllTexts.h"
#include "app/core/CoreTestSupport.h"
#include "app/editor/FormEditFormat.h"
#include "app/editor/FormSaveAs.h"
#include "app/editor/FormatPreviewPane.h"
#include "app/settings/CSettings.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Action = ScriptedUi::RemarkAnswer::Action;

class ShippedCaptions : public ::testing::Test {
  protected:
    ShippedCaptions()
        : program(true, testsupport::readFile(fs::path(TEST_SOURCE_ROOT) / "resources" / "Tvl_Lang.ini")) {
        settings.Initialize_Allocation();
        settings.iCurrentLevel = 1;
    }
    coretest::ProgramFolder program;
    CSettings settings;
};

TEST_F(ShippedCaptions, TheSaveAsDialogAndButtonNameTheirFields) {
    const fs::path folder = program / "formats";
    fs::create_directories(folder);
    testsupport::writeFile(folder / "OLD.FRM", "x");
    FormSaveAs dialog;
    dialog.Initialize(folder.string(), "OLD.FRM", ".FRM");
    EXPECT_EQ(dialog.LabelFileName->text().toStdString(), "File name: ");
    EXPECT_EQ(dialog.findChild<QGroupBox*>("FrameDirectory")->title().toStdString(), "Folder");
    program.ui().remarkAnswers.push_back({Action::No, ""});
    dialog.show();
    dialog.cmdSave->click();
    ASSERT_EQ(program.ui().remarks.size(), 1u);
    EXPECT_EQ(program.ui().remarks[0].line1, "A file of this name is already in the folder.");
    EXPECT_EQ(program.ui().remarks[0].line2, "Replace it?");

    FormEditFormat editor(settings);
    editor.Initialize_EditFormat("A", "", settings, 0, false);
    EXPECT_EQ(editor.cmdSaveas->text().toStdString(), "Save as...");

    // The texts the error reporter shows for the same numbers keep their words.
    EXPECT_EQ(AllTexts::GetText(2559), "The path of the folder was not found");
    EXPECT_EQ(AllTexts::GetText(2153), "The folder could not be listed");
    EXPECT_EQ(AllTexts::GetText(2506), "The folder already exists");
    EXPECT_EQ(AllTexts::GetText(1312), "Name of the printer image");
}

TEST_F(ShippedCaptions, TheSizeLineGivesBothSidesInMillimetres) {
    FormatPreviewPane pane(settings);
    QLineEdit line;
    pane.SetSizeLine(&line);
    pane.SetTextLength(1500);
    pane.iGlobImageWidth = 640;
    pane.iGlobImageHeight = 640;
    pane.DisplayFormatSizes(true);
    EXPECT_EQ(line.text().toStdString(), "1.5 KB(1500 bytes)  [53.33mm-53.33mm]");
}

} // namespace
