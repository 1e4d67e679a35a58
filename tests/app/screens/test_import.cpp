// The import dialog over image stores on disk, and the import from the printer list: what is
// listed, what the buttons pass on, what a browse remembers, and that a listing writes nothing.
#include "PrinterScripts.h"
#include "ScreensTestSupport.h"

#include "app/screens/FormImportPrinterImage.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace screentest;
namespace fs = std::filesystem;
using Action = ScriptedUi::RemarkAnswer::Action;

const char* kIndex = "[FunctionGet]\r\n"
                     "1=Line 1 before service,Data001\r\n"
                     "2=Archive\r\n"
                     "3=Line 2, after repair,Data003\r\n"
                     "\r\n"
                     "[FunctionGet\\Archive]\r\n"
                     "1=Old line 1,Data002\r\n"
                     "2=2019\r\n"
                     "\r\n"
                     "[FunctionGet\\Archive\\2019]\r\n"
                     "1=Test printer,Data004\r\n";

std::vector<std::string> Listed(const FormImportPrinterImage& dialog) {
    std::vector<std::string> items;
    for (int i = 0; i < dialog.ListPrinterImages->count(); ++i)
        items.push_back(dialog.ListPrinterImages->item(i)->text().toStdString());
    return items;
}

// A complete image folder: an empty object list and both variable dumps.
void MakeCompleteImage(const fs::path& folder) {
    fs::create_directories(folder);
    for (const char* file : {"Esc_Z9.Req", "Esc_ZH.Req", "Esc_ZX.Req", "Esc_ZY.Req"})
        testsupport::writeFile(folder / file, "OK\n\r\n");
}

// Every path and its bytes under a folder.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec))
        files[fs::relative(entry.path(), root).string()] =
            entry.is_regular_file() ? testsupport::readFile(entry.path()) : std::string("<dir>");
    return files;
}

class Import : public ::testing::Test {
  protected:
    Import() {
        fs::create_directories(shared);
        testsupport::writeFile(shared / "data.ini", kIndex);
        for (const char* folder : {"Data001", "Data002", "Data003", "Data004", "Data007"})
            MakeCompleteImage(shared / folder);
        bench.settings().stImportExportFullDirectory = shared.string();
    }
    ~Import() override { FormImportPrinterImage::SetModalRunner({}); }
    void Pick(FormImportPrinterImage& dialog, int row) {
        dialog.ListPrinterImages->setCurrentRow(row);
        dialog.ListPrinterImages->item(row)->setSelected(true);
    }

    Bench bench;
    fs::path shared = bench.Scratch() / "usb";
};

TEST_F(Import, ListsTheImagesOfTheIndexByTheirWholeValuesAndPassesThePick) {
    FormImportPrinterImage dialog;
    dialog.InitialiseDialog(1, bench.settings());
    // In the index's walk order: a directory's images where the directory stands.
    EXPECT_EQ(Listed(dialog),
              (std::vector<std::string>{"Line 1 before service,Data001", "Old line 1,Data002",
                                        "Test printer,Data004", "Line 2, after repair,Data003"}));
    EXPECT_FALSE(dialog.CmdAddPrinterImage->isEnabled());
    EXPECT_FALSE(dialog.CmdRestorePrinterImage->isEnabled());
    Pick(dialog, 3);
    EXPECT_TRUE(dialog.CmdAddPrinterImage->isEnabled());
    EXPECT_TRUE(dialog.CmdRestorePrinterImage->isEnabled());
    dialog.Check_WithVariables->click();
    dialog.CmdRestorePrinterImage->click();
    EXPECT_TRUE(dialog.DisplayConfirmed);
    EXPECT_EQ(dialog.GlobalTypeJob, "2321");
    EXPECT_EQ(dialog.GlobPrinterMemoryName, "Line 2, after repair,Data003");
    EXPECT_TRUE(dialog.GlobalWithoutAllVariables);
    for (QWidget* control : std::initializer_list<QWidget*>{
             dialog.ListPrinterImages, dialog.TextDirectory, dialog.CommandBrowse, dialog.Check_WithVariables,
             dialog.CmdAddPrinterImage, dialog.CmdRestorePrinterImage, dialog.cmdCancel})
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();

    FormImportPrinterImage next;
    next.InitialiseDialog(1, bench.settings());
    EXPECT_TRUE(next.Check_WithVariables->isChecked());
    EXPECT_FALSE(next.GlobalWithoutAllVariables);
    Pick(next, 0);
    next.CmdAddPrinterImage->click();
    EXPECT_EQ(next.GlobalTypeJob, "2328");
}

// An image that a save left without an object file and the mechanical dump, and one without
// any object list, say so in their own text; the pick still passes the index entry as it is and
// nothing is deleted.
TEST_F(Import, IncompleteImagesAreMarkedInTheirOwnTextAndKept) {
    testsupport::writeFile(shared / "Data001" / "Esc_ZH.Req", "LABEL4\nLogo6\nOK\n\r\n");
    testsupport::writeFile(shared / "Data001" / "LOGO.VAR", "graphic");
    fs::remove(shared / "Data001" / "Esc_ZY.Req");
    fs::remove(shared / "Data004" / "Esc_ZH.Req");
    const auto before = Snapshot(shared);
    FormImportPrinterImage dialog;
    dialog.InitialiseDialog(1, bench.settings());
    const std::string mark = " (" + Text(2761) + ")";
    EXPECT_EQ(Listed(dialog),
              (std::vector<std::string>{"Line 1 before service,Data001" + mark, "Old line 1,Data002",
                                        "Test printer,Data004" + mark, "Line 2, after repair,Data003"}));
    Pick(dialog, 0);
    dialog.CmdRestorePrinterImage->click();
    EXPECT_EQ(dialog.GlobPrinterMemoryName, "Line 1 before service,Data001");
    EXPECT_EQ(Snapshot(shared), before);
}

TEST_F(Import, BrowsingToAFolderWithoutAnIndexListsNothingAndWritesNothing) {
    const fs::path stick = bench.Scratch() / "stick";
    fs::create_directories(stick / "Data001");
    testsupport::writeFile(stick / "Data001" / "Esc_ZH.Req", "LABEL4\nOK\n");
    const auto before = Snapshot(stick);
    FormImportPrinterImage dialog;
    dialog.InitialiseDialog(1, bench.settings());
    Pick(dialog, 0);
    bench.ui().folderAnswers.push_back(stick.string());
    dialog.CommandBrowse->click();
    EXPECT_TRUE(Listed(dialog).empty());
    EXPECT_FALSE(dialog.CmdAddPrinterImage->isEnabled());
    EXPECT_FALSE(dialog.CmdRestorePrinterImage->isEnabled());
    EXPECT_EQ(Snapshot(stick), before);
    EXPECT_EQ(bench.settings().stImportExportFullDirectory, stick.string());

    // Browsing to the folder already shown keeps the pick; a cancelled browse changes nothing.
    dialog.TextDirectory->setText(QString::fromStdString(shared.string()));
    dialog.RefreshPrinterMemories();
    Pick(dialog, 0);
    bench.ui().folderAnswers.push_back(shared.string());
    dialog.CommandBrowse->click();
    bench.ui().folderAnswers.push_back("");
    dialog.CommandBrowse->click();
    EXPECT_TRUE(dialog.CmdRestorePrinterImage->isEnabled());
}

TEST_F(Import, EntriesThatNameNoImageFolderAreNotListed) {
    testsupport::writeFile(shared / "data.ini", "[FunctionGet]\r\n1=A,Data/../005\r\n2=B,Data007\r\n"
                                                "3=C,../Data001\r\n");
    FormImportPrinterImage dialog;
    dialog.InitialiseDialog(1, bench.settings());
    EXPECT_EQ(Listed(dialog), std::vector<std::string>{"B,Data007"});
}

TEST_F(Import, ThePrinterListEntryAddsThePickedImageToThePrinter) {
    // An image of printer 1 saved into the store, then the store offered for the import.
    ScriptHealthy(bench.tcp);
    bench.Select(1);
    bench.List().MenuRightClickSymbol_Click(FormAllNetwork::MenuAction::Save);
    bench.settings().stImportExportFullDirectory = bench.Store();
    bench.tcp.ForgetReceived();
    bench.waits.clear();
    FormImportPrinterImage::SetModalRunner([this](FormImportPrinterImage& dialog) {
        ASSERT_EQ(dialog.ListPrinterImages->count(), 1);
        Pick(dialog, 0);
        dialog.Check_WithVariables->click();
        dialog.CmdAddPrinterImage->click();
    });
    bench.ui().remarkAnswers.push_back({Action::Yes, ""});
    bench.Select(1);
    bench.List().MenuRightClickSymbol_Click(FormAllNetwork::MenuAction::Import);
    for (int i = 0; i < 200 && bench.tcp.Received().find("T1,hello") == std::string::npos; ++i)
        bench.tcp.WaitForReceived(bench.tcp.ReceivedCount() + 1, 10ms);
    const std::string got = bench.tcp.Received();
    EXPECT_EQ(got.find(Command("CINIT")), std::string::npos);
    EXPECT_NE(got.find("T1,hello"), std::string::npos);
    EXPECT_EQ(got.find("XSYS"), std::string::npos);
    ASSERT_FALSE(bench.ui().remarks.empty());
    EXPECT_EQ(bench.ui().remarks[0].line1, Text(2450));
    EXPECT_EQ(bench.ui().remarks[0].line2, "Backup");
}

TEST_F(Import, ACancelledDialogSendsNothing) {
    FormImportPrinterImage::SetModalRunner([](FormImportPrinterImage& dialog) { dialog.cmdCancel->click(); });
    bench.Select(1);
    bench.List().MenuRightClickSymbol_Click(FormAllNetwork::MenuAction::Import);
    EXPECT_EQ(bench.tcp.ReceivedCount(), 0u);
    EXPECT_TRUE(bench.ui().remarks.empty());
}

} // namespace
