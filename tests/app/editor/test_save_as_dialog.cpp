// The save-as dialog on its own: the name it offers and the one it hands back, the question
// before an existing file is replaced (which deletes nothing), Cancel, and the folder chooser.
#include "EditTestSupport.h"
#include "app/editor/FormSaveAs.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>

namespace {

using Action = ScriptedUi::RemarkAnswer::Action;

// Gives each test a fresh, empty folder inside its own environment, so that a file exists there
// only if the test wrote it.
class SaveAsDialog : public ::testing::Test {
  protected:
    SaveAsDialog() {
        folder = (env / "formats").string();
        std::filesystem::create_directories(folder);
    }
    // The dialog shown as the editor shows it, Save pressed on the typed name.
    void Press(FormSaveAs& dialog, const std::string& typed) {
        // The dialog is shown without exec, and click runs the save handler before it returns, so
        // the results can be checked right after this call.
        dialog.show();
        dialog.TextFileName->setText(QString::fromLatin1(typed.c_str()));
        dialog.cmdSave->click();
    }

    edittest::Env env;
    std::string folder;
};

TEST_F(SaveAsDialog, TheNameShownAndTheNameHandedBack) {
    struct Case {
        std::string given, extension;
        std::string shown, label;
        std::string typed; // empty: the name as shown
        std::string result;
    };
    // The offered name stops at the first dot, so LABEL.OLD.FRM shows LABEL, and the extension is
    // put in capitals. What is typed keeps its own dots, v1.2 becoming v1.2.FRM, and its leading
    // spaces, but loses trailing ones; a single space therefore leaves just .CTM.
    const std::vector<Case> cases = {
        {"LABEL.FRM", ".frm", "LABEL", ".FRM", "", "LABEL.FRM"},
        {"LABEL.OLD.FRM", ".FRM", "LABEL", ".FRM", "", "LABEL.FRM"},
        {"DATA", ".ctm", "DATA", ".CTM", "", "DATA.CTM"},
        {"A", ".FRM", "A", ".FRM", "  two words   ", "  two words.FRM"},
        {"A", ".FRM", "A", ".FRM", "v1.2", "v1.2.FRM"},
        {"A", ".CTM", "A", ".CTM", " ", ".CTM"},
    };
    for (const Case& c : cases) {
        // A new dialog for each row, so that no confirmation or name carries over from the row
        // before.
        FormSaveAs dialog;
        dialog.Initialize(folder, c.given, c.extension);
        EXPECT_EQ(dialog.TextFileName->text().toStdString(), c.shown) << c.given;
        EXPECT_EQ(dialog.ExtensionText->text().toStdString(), c.label) << c.given;
        EXPECT_EQ(dialog.TextDirectory->toPlainText().toStdString(), folder);
        EXPECT_FALSE(dialog.TextDirectory->isEnabled()) << "the folder changes only by the chooser";
        EXPECT_FALSE(dialog.GlobConfirmToSave);
        // An empty typed field means that the shown name is typed back unchanged.
        Press(dialog, c.typed.empty() ? c.shown : c.typed);
        EXPECT_TRUE(dialog.GlobConfirmToSave) << c.given;
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.given;
        EXPECT_EQ(dialog.GlobFileName, c.result) << c.given << " / " << c.typed;
        EXPECT_EQ(dialog.GlobDirectory, folder);
    }
    EXPECT_TRUE(env.ui().remarks.empty()) << "no file existed: no question";
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the dialog writes nothing";
}

// The question comes before an existing file is replaced; NO keeps the dialog open as it was,
// YES confirms, and neither deletes the old file: the editor replaces it only once the new text
// is written whole.
TEST_F(SaveAsDialog, AnExistingFileIsAskedAboutAndNeverDeleted) {
    const std::string older = "older text\r\n";
    testsupport::writeFile(std::filesystem::path(folder) / "OLD.FRM", older);
    FormSaveAs dialog;
    // The offered name differs from the existing file, so the question can only come from checking
    // the name typed later.
    dialog.Initialize(folder, "NEW.FRM", ".FRM");

    // The answer is queued before Save is pressed, because the question is asked and answered
    // inside the click.
    env.ui().remarkAnswers.push_back({Action::No, ""});
    Press(dialog, "OLD");
    ASSERT_EQ(env.ui().remarks.size(), 1u);
    EXPECT_EQ(env.ui().remarks[0].line1, "2593??");
    EXPECT_EQ(env.ui().remarks[0].line2, "900??");
    EXPECT_TRUE(dialog.isVisible()) << "NO keeps the dialog open";
    EXPECT_FALSE(dialog.GlobConfirmToSave);
    // Names are handed back only on confirmation, so a caller finds nothing to use after NO.
    EXPECT_TRUE(dialog.GlobFileName.empty());
    EXPECT_EQ(dialog.TextFileName->text().toStdString(), "OLD");
    EXPECT_EQ(testsupport::readFile(std::filesystem::path(folder) / "OLD.FRM"), older);

    env.ui().remarkAnswers.push_back({Action::Yes, ""});
    // Save is pressed directly because the dialog still holds OLD. The earlier NO is not
    // remembered: the question comes again and makes two boxes in all.
    dialog.cmdSave->click();
    EXPECT_EQ(env.ui().remarks.size(), 2u);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.GlobConfirmToSave);
    EXPECT_EQ(dialog.GlobFileName, "OLD.FRM");
    EXPECT_EQ(testsupport::readFile(std::filesystem::path(folder) / "OLD.FRM"), older);
}

TEST_F(SaveAsDialog, CancelAndTheCloseBoxConfirmNothing) {
    FormSaveAs dialog;
    dialog.Initialize(folder, "A.FRM", ".FRM");
    // A confirmed save comes first to fill the results, so that the checks below show Initialize
    // clearing them when the same dialog is used again.
    Press(dialog, "FIRST");
    ASSERT_TRUE(dialog.GlobConfirmToSave);

    dialog.Initialize(folder, "A.FRM", ".FRM");
    EXPECT_FALSE(dialog.GlobConfirmToSave) << "each use starts again";
    EXPECT_TRUE(dialog.GlobFileName.empty());
    dialog.show();
    dialog.cmdCancel->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.GlobConfirmToSave);
    EXPECT_TRUE(dialog.GlobFileName.empty());
    // The folder was passed to Initialize, yet the handed-back directory stays empty until a save
    // is confirmed.
    EXPECT_TRUE(dialog.GlobDirectory.empty());

    dialog.Initialize(folder, "A.FRM", ".FRM");
    dialog.show();
    // Closing the window has to count as Cancel, with no confirmation and no name left behind.
    dialog.close();
    EXPECT_FALSE(dialog.GlobConfirmToSave);
    EXPECT_TRUE(dialog.GlobFileName.empty());
}

TEST_F(SaveAsDialog, TheFolderChangesOnlyByAChosenFolder) {
    const std::string other = (env / "other").string();
    std::filesystem::create_directories(other);
    FormSaveAs dialog;
    dialog.Initialize(folder, "A.FRM", ".FRM");
    // Answers are used in order: the first chooser is cancelled, which an empty string stands for,
    // and the second returns the other folder.
    env.ui().folderAnswers = {"", other};
    dialog.CommandBrowse->click();
    EXPECT_EQ(dialog.TextDirectory->toPlainText().toStdString(), folder) << "a cancelled chooser";
    ASSERT_EQ(env.ui().folderStarts.size(), 1u);
    // The chooser opens at the folder shown in the dialog, so browsing starts from the current
    // choice.
    EXPECT_EQ(env.ui().folderStarts[0], folder);
    dialog.CommandBrowse->click();
    EXPECT_EQ(dialog.TextDirectory->toPlainText().toStdString(), other);
    Press(dialog, "A");
    // The save hands back the chosen folder instead of the one given to Initialize, while the name
    // and extension are unaffected by the change.
    EXPECT_EQ(dialog.GlobDirectory, other);
    EXPECT_EQ(dialog.GlobFileName, "A.FRM");
}

} // namespace
