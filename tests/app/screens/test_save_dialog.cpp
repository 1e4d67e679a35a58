// The save-image dialog: what it proposes, the export folder, the folder chooser, the title checks.
#include "ScreensTestSupport.h"

#include "app/core/AppSettings.h"
#include "app/objects/SavedObject.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using namespace screentest;
namespace fs = std::filesystem;

// Drives the save-image dialog directly, with no printer involved. Bench holds the settings,
// records the messages and answers the folder chooser from a queue, so a test queues its answers
// before the click that needs them. InitialiseDialog takes the printer number, the settings and a
// mode: an empty mode is a plain save, "Export" also shows the folder row. After that a test fills
// in the fields, calls a click handler and reads the outcome from the dialog's public results, the
// recorded messages and the disk.
class SaveDialog : public ::testing::Test {
  protected:
    Bench bench;
    FormSavePrinterMemory dialog;
};

TEST_F(SaveDialog, ASaveProposesThePrinterAndTheTimeAndHidesTheFolder) {
    // The dialog reads the clock itself, so the time is taken on both sides of the call. If the
    // displayed time changes in between, the proposal still matches one of the two.
    const std::string before = TimeModule::GetNowLongText();
    dialog.InitialiseDialog(1, bench.settings(), "");
    const std::string after = TimeModule::GetNowLongText();
    const std::string proposed = dialog.SavedDataName->text().toStdString();
    EXPECT_TRUE(proposed == "Line A-" + before || proposed == "Line A-" + after) << proposed;
    EXPECT_EQ(dialog.TextPrinterName->text().toStdString(),
              SavedObject::PrinterDisplayName(1, bench.settings()));
    EXPECT_TRUE(dialog.FrameDirectory->isHidden());
    EXPECT_EQ(dialog.Title->text().toStdString(), Text(2314));
    EXPECT_EQ(dialog.GlobTypeJob, "Save");
    EXPECT_FALSE(dialog.DisplayConfirmed);
    // Every control the user acts on is named for screen readers.
    for (QWidget* control : std::initializer_list<QWidget*>{dialog.CmdYES, dialog.CmdNO, dialog.CommandBrowse,
                                                            dialog.SavedDataName, dialog.TextDirectory})
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
}

TEST_F(SaveDialog, AnExportMakesAMissingFolderWithEveryLevel) {
    const std::string folder = (bench.Scratch() / "a" / "b" / "c").string();
    dialog.InitialiseDialog(2, bench.settings(), "Export");
    EXPECT_FALSE(dialog.FrameDirectory->isHidden());
    EXPECT_EQ(dialog.Title->text().toStdString(), Text(2369));
    EXPECT_EQ(dialog.TextDirectory->text().toStdString(), bench.settings().stImportExportFullDirectory);
    dialog.TextDirectory->setText(QString::fromStdString(folder));
    dialog.CmdYES_Click();
    EXPECT_TRUE(dialog.DisplayConfirmed);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(dialog.GlobDirectoryDestination, folder);
}

TEST_F(SaveDialog, AnExportFolderThatCannotBeMadeKeepsTheDialogOpen) {
    // A regular file in the place of a parent folder makes the creation fail whatever rights the
    // test runs with.
    testsupport::writeFile(bench.Scratch() / "plain", "x");
    const std::string folder = (bench.Scratch() / "plain" / "sub").string();
    dialog.InitialiseDialog(1, bench.settings(), "Export");
    dialog.TextDirectory->setText(QString::fromStdString(folder));
    dialog.CmdYES_Click();
    EXPECT_FALSE(dialog.DisplayConfirmed);
    EXPECT_EQ(bench.TakeMessages(), (std::vector<std::string>{Text(2154) + " / " + folder}));
}

TEST_F(SaveDialog, TheFolderChooserKeepsItsAnswerInTheSettingsAndACancelChangesNothing) {
    dialog.InitialiseDialog(1, bench.settings(), "Export");
    const std::string start = bench.settings().stImportExportFullDirectory;
    // An empty answer is how the chooser reports a cancel. The text field and the setting must
    // both keep the starting folder.
    bench.ui().folderAnswers.push_back("");
    dialog.CommandBrowse_Click();
    EXPECT_EQ(dialog.TextDirectory->text().toStdString(), start);
    EXPECT_EQ(bench.settings().stImportExportFullDirectory, start);
    EXPECT_EQ(bench.ui().folderStarts.back(), start);
    EXPECT_EQ(bench.ui().prompts.back(), Text(2150));
    bench.ui().folderAnswers.push_back("/media/usb");
    dialog.CommandBrowse_Click();
    EXPECT_EQ(dialog.TextDirectory->text().toStdString(), "/media/usb");
    EXPECT_EQ(bench.settings().stImportExportFullDirectory, "/media/usb");
    // Read back through AppSettings to show that the choice is stored at once, although CmdYES was
    // not clicked.
    EXPECT_EQ(AppSettings::GetSetting("CSettings", "stImportExportFullDirectory"), "/media/usb");
}

// The name becomes the suffix of the test, so it must be unique and made of letters, digits or
// underscores. The title is compared only when confirmed is true; the refused cases leave it empty
// and it is not looked at.
struct TitleCase {
    const char* name;
    std::string typed;
    bool confirmed;
    std::string title;
};

class SaveDialogTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(SaveDialogTitle, BlanksAreTrimmedAndTitlesThatCannotBeStoredAreRefused) {
    Bench bench;
    FormSavePrinterMemory dialog;
    dialog.InitialiseDialog(1, bench.settings(), "");
    dialog.SavedDataName->setText(QString::fromStdString(GetParam().typed));
    dialog.CmdYES_Click();
    EXPECT_EQ(dialog.DisplayConfirmed, GetParam().confirmed);
    if (GetParam().confirmed) {
        // Blanks go from both ends only: "  Line A  " gives "Line A", and three blanks give an
        // empty title, which is accepted.
        EXPECT_EQ(dialog.GlobPrinterMemoryName, GetParam().title);
        EXPECT_TRUE(bench.TakeMessages().empty());
    } else {
        EXPECT_EQ(bench.TakeMessages(), (std::vector<std::string>{Text(2621) + " / "}));
    }
}

// The length limit is tried on both sides: 255 characters pass and 256 are refused. A tab or a
// line feed between two letters is refused, not trimmed away.
INSTANTIATE_TEST_SUITE_P(
    Titles, SaveDialogTitle,
    ::testing::Values(TitleCase{"Trimmed", "  Line A  ", true, "Line A"}, TitleCase{"Empty", "", true, ""},
                      TitleCase{"Blanks", "   ", true, ""},
                      TitleCase{"Longest", std::string(255, 'x'), true, std::string(255, 'x')},
                      TitleCase{"TooLong", std::string(256, 'x'), false, ""},
                      TitleCase{"Tab", "a\tb", false, ""}, TitleCase{"LineEnd", "a\nb", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDialog, NoLeavesItUnconfirmed) {
    dialog.InitialiseDialog(1, bench.settings(), "");
    dialog.CmdNO_Click();
    EXPECT_FALSE(dialog.DisplayConfirmed);
}

} // namespace
