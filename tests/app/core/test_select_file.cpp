/*
 * Drives the file selection dialog on a temporary folder with known files and checks its lists,
 * its heading and its answer. InitialiseForm has to come first: it takes a folder or a full file
 * name, a pattern and the keep-folder flag, and fills the lists. The tests then act on the widgets
 * directly and read FileSelected and DirSelected after the dialog has closed.
 */
#include "CoreTestSupport.h"

#include "app/core/FormSelectFile.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using coretest::ProgramFolder;

namespace {

// Returns the entries in the order shown, so the comparisons check the sorting as well as the
// content.
std::vector<std::string> listed(const QListWidget* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->count(); ++i)
        names.push_back(list->item(i)->text().toStdString());
    return names;
}

// Supplies one subfolder and four files, chosen to differ in case and extension, with README
// having none. Both members outlive the forms, which are local to the test bodies.
class SelectFile : public ::testing::Test {
  protected:
    SelectFile() {
        std::filesystem::create_directories(files_ / "sub");
        for (const char* name : {"LOGO.FRM", "b.frm", "data.ctm", "README"})
            testsupport::writeFile(files_ / name, "x");
    }
    // Adds the closing slash, the form in which CurrentFolder and DirSelected report a folder.
    std::string folder() const { return files_.str() + "/"; }

    ProgramFolder program_;
    testsupport::TempDir files_;
};

} // namespace

TEST_F(SelectFile, FileNameOpensItsFolderFilteredByThePattern) {
    FormSelectFile form;
    form.InitialiseForm(folder() + "LOGO.FRM", "*.FRM;*.frm", false);
    EXPECT_EQ(form.CurrentFolder(), folder());
    // Sorted without regard to case: b.frm comes before LOGO.FRM, although capitals precede small
    // letters in ASCII.
    EXPECT_EQ(listed(form.File1), (std::vector<std::string>{"b.frm", "LOGO.FRM"}));
    EXPECT_EQ(listed(form.Dir1), (std::vector<std::string>{"..", "sub"}));
    EXPECT_TRUE(form.Dir1->isEnabled());
    EXPECT_NE(form.LabelSelectAFile->text().toStdString().find(" (*.FRM;*.frm)"), std::string::npos);
}

TEST_F(SelectFile, EmptyPatternListsEveryFile) {
    FormSelectFile form;
    form.InitialiseForm(folder(), "", false);
    EXPECT_EQ(form.GlobExtension, "*.*");
    // README has no dot and is still listed, so the pattern *.* stands for every file here.
    EXPECT_EQ(listed(form.File1), (std::vector<std::string>{"b.frm", "data.ctm", "LOGO.FRM", "README"}));
    const std::string heading = form.LabelSelectAFile->text().toStdString();
    // The expected ending is six characters long, hence the 6.
    EXPECT_EQ(heading.substr(heading.size() - 6), " (*.*)");
    // The button shows no text, so the accessible name is what a screen reader can announce.
    EXPECT_TRUE(form.ImageCancel->text().isEmpty());
    EXPECT_FALSE(form.ImageCancel->accessibleName().isEmpty());
    EXPECT_FALSE(form.CmdYES->accessibleName().isEmpty());
}

TEST_F(SelectFile, KeepFolderLeavesOnlyTheFilesOfThatFolder) {
    FormSelectFile form;
    form.InitialiseForm(folder(), "*.ctm", true);
    EXPECT_FALSE(form.Drive1->isEnabled());
    EXPECT_FALSE(form.Dir1->isEnabled());
    EXPECT_EQ(listed(form.File1), (std::vector<std::string>{"data.ctm"}));
}

TEST_F(SelectFile, FolderChangeRefillsTheFiles) {
    FormSelectFile form;
    form.InitialiseForm(folder(), "", false);
    // Written after the form was filled; it can only be listed if the folder is read at the moment
    // of the change.
    testsupport::writeFile(files_ / "sub" / "inner.frm", "x");
    emit form.Dir1->itemActivated(form.Dir1->findItems("sub", Qt::MatchExactly).front());
    EXPECT_EQ(form.CurrentFolder(), folder() + "sub/");
    EXPECT_EQ(listed(form.File1), (std::vector<std::string>{"inner.frm"}));
    // Row 0 is the ".." entry, which leads back up.
    emit form.Dir1->itemActivated(form.Dir1->item(0));
    EXPECT_EQ(form.CurrentFolder(), folder());
}

TEST_F(SelectFile, OkAnswersTheChosenFileAndCancelOrNoChoiceAnswersNothing) {
    {
        FormSelectFile form;
        form.InitialiseForm(folder(), "", false);
        // Row 1 of the sorted list b.frm, data.ctm, LOGO.FRM, README.
        form.File1->setCurrentRow(1);
        form.CmdYES->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.FileSelected, "data.ctm");
        EXPECT_EQ(form.DirSelected, folder());
    }
    {
        FormSelectFile form;
        form.InitialiseForm(folder(), "", false);
        form.CmdYES->click();
        EXPECT_EQ(form.FileSelected, "") << "OK with no file chosen";
    }
    {
        FormSelectFile form;
        form.InitialiseForm(folder(), "", false);
        // A row is chosen before Escape, so the empty FileSelected shows that cancelling discards
        // the choice. The result alone proves little, as a new QDialog already starts with the
        // value of Rejected.
        form.File1->setCurrentRow(0);
        form.show();
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(form.FileSelected, "");
    }
}

TEST_F(SelectFile, MissingFolderLeavesTheListsWhereTheyWere) {
    FormSelectFile form;
    // The folder is refused but the pattern is still taken over: an empty one becomes *.* as
    // usual.
    form.InitialiseForm(folder() + "nowhere/x.frm", "", false);
    EXPECT_EQ(form.GlobExtension, "*.*");
    EXPECT_EQ(form.CurrentFolder(), "/");
}
