// The object library as a window of the main window's area: on a first start it opens beside
// the printer list (never over it), afterwards where it was; and a close asked for while one of
// its downloads waits for a slow printer waits until the object has gone whole.
#include "../screens/ScreensTestSupport.h"

#include "app/core/AppSettings.h"
#include "app/core/WindowFrame.h"
#include "app/library/FormDownloadTo.h"
#include "app/library/FormObjects.h"
#include "app/settings/ClassDirectories.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>

#include <filesystem>

namespace {

using namespace screentest;

class LibraryFrames : public ::testing::Test {
  protected:
    LibraryFrames() {
        for (const char* section : {FormObjects::kPlacementSection, "FormAllNetwork"})
            AppSettings::DeleteSection(section);
        const std::filesystem::path formats = bench.Scratch() / "lib" / "formats";
        std::filesystem::create_directories(formats);
        file = (formats / "LABEL.FRM").string();
        testsupport::writeFile(file, "\x1B"
                                     "0FLABEL\r\n");
        bench.settings().TheDirectories->AvailableObjFormats = formats.string();
    }
    ~LibraryFrames() override { FormDownloadTo::SetModalRunner({}); }
    FormObjects* Library() { return qobject_cast<FormObjects*>(bench.main->ObjectLibraryWindow()); }
    QRect ListFrame() { return WindowFrame::Of(&bench.List())->geometry(); }

    Bench bench;
    std::string file;
};

TEST_F(LibraryFrames, OnAFirstStartTheLibraryOpensBesideThePrinterListThenWhereItWasLeft) {
    // As at start-up: the screens are made before the main window is shown.
    bench.List();
    bench.main->show();
    ASSERT_NE(Library(), nullptr);
    const QRect list = ListFrame();
    const QRect library = WindowFrame::Of(Library())->geometry();
    EXPECT_FALSE(library.intersects(list)) << "the printers stay in sight";
    EXPECT_EQ(library.topLeft(), QPoint(list.x() + list.width(), list.y()));

    // Placed by the user: the next opening puts it there, wherever the list is.
    WindowFrame::Of(Library())->move(40, 300);
    bench.main->ToolbarButton(frmMain::kButtonCloseAll)->trigger();
    Settle();
    ASSERT_NE(Library(), nullptr);
    EXPECT_EQ(WindowFrame::Of(Library())->pos(), QPoint(40, 300));
}

TEST_F(LibraryFrames, TheLibraryClosedWhileItsDownloadWaitsStaysUntilTheFormatHasGone) {
    // Enough bytes that the file takes a while to go out, in blocks.
    std::string bytes = "\x1B"
                        "0FLABEL\r\n";
    for (int line = 0; line < 2000; ++line)
        bytes += "\x1B"
                 "0T0010001000LINE" +
                 std::to_string(line) + std::string(40, 'x') + "\r\n";
    testsupport::writeFile(file, bytes);
    bench.main->show();
    bench.List();
    FormObjects* library = Library();
    ASSERT_NE(library, nullptr);
    TreeNode* node = library->Tree.Find("DataFormats1");
    ASSERT_NE(node, nullptr);
    library->Tree.Select(node);
    FormDownloadTo::SetModalRunner([](FormDownloadTo& dialog) {
        dialog.ListNetworkPrinters->setCurrentRow(0);
        dialog.CmdDownloadManual_Click();
    });
    QPointer<FormObjects> alive(library);
    CloseWhenAsked close(bench.tcp, WindowFrame::Of(library));
    library->MenuRightClickSymbol_Click(2334);
    ASSERT_TRUE(close.closed);
    EXPECT_FALSE(alive.isNull()) << "the library stays while its download runs";
    ASSERT_TRUE(bench.tcp.WaitForReceived(bytes.size(), 2000ms));
    EXPECT_EQ(bench.tcp.Received(), bytes);
    Settle();
    EXPECT_TRUE(alive.isNull()) << "the close is carried out once the download has ended";
    EXPECT_TRUE(bench.main->isVisible());
}

} // namespace
