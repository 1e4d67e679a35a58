// The read-back end to end: printer 1 on TCP/IP to a fake printer on 127.0.0.1, printer 2 on a
// pseudo-terminal, the main window and the printer screens under the offscreen platform.
#include "PrinterScripts.h"
#include "ScreensTestSupport.h"

#include "app/core/ShellExe.h"
#include "app/objects/TreeModel.h"
#include "tests/app/objects/TreeDump.h"

#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace screentest;

// Runs a whole read-back from a double-click in the printer list to the filled printer window. The
// click sends Z9, ZH, ZX and ZY to the fake printer, and the replies become the tree that is
// compared as a text dump. The suite runs once per printer number, 1 on TCP and 2 on the
// pseudo-terminal, and this function turns the number into the test's name. The fake printer must
// be scripted before the click, because the read-back has finished by the time the signal returns.
std::string Line(int16_t printer) {
    return printer == 1 ? "Tcp" : "Pty";
}

// A fresh Bench is made for each test, so nothing read over one line is left for the other. fake()
// picks the printer at the far end of the line under test.
class ReadBack : public ::testing::TestWithParam<int16_t> {
  protected:
    Bench bench;
    int16_t printer() const { return GetParam(); }
    FakePrinter& fake() { return bench.PrinterOn(printer()); }
};

TEST(PrinterList, ListsEveryPrinterAndGrowsByAnEntryHeight) {
    Bench bench;
    FormAllNetwork& list = bench.List();
    // Stops here on a wrong count, because item() returns null for a row that does not exist.
    ASSERT_EQ(list.ListNetworkPrinters->count(), 2);
    EXPECT_EQ(list.ListNetworkPrinters->item(0)->text().toStdString(), "01-Line A");
    EXPECT_EQ(list.ListNetworkPrinters->item(1)->text().toStdString(), "02-Line B");
    auto* frame = qobject_cast<QMdiSubWindow*>(list.parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Displays::ToTwips(frame->height()), 900);
    EXPECT_EQ(list.windowTitle().toStdString(), Text(2552));
    EXPECT_EQ(list.ListNetworkPrinters->accessibleName().toStdString(), Text(2552));
}

TEST_P(ReadBack, DoubleClickShowsThePrintersTreeSortedWithItsLinkInTheTitle) {
    ScriptHealthy(fake());
    bench.main->show();
    FormAllNetwork& list = bench.List();
    bench.Select(printer());
    QListWidget* view = list.ListNetworkPrinters;
    // Printer numbers start at 1 and list rows at 0. Emitting the signal directly avoids depending
    // on where the row is drawn.
    emit view->itemDoubleClicked(view->item(printer() - 1));
    FormOnePrinter* window = bench.WindowOf(printer());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    const std::string title = window->windowTitle().toStdString();
    // The fake's TCP port is known only at run time, so the expected ending is put together here.
    const std::string ending =
        printer() == 1 ? "->127.0.0.1:" + std::to_string(bench.tcp.tcpPort()) + ")" : "->COM5:)";
    EXPECT_EQ(title.substr(title.size() - ending.size()), ending) << title;
    // Displaying asks for the lists and variables but uploads no object: there is no ZF, ZV or ZA
    // request for LABEL, Logo or Arial.ttf.
    EXPECT_EQ(Transcript(fake().Received()), (std::vector<std::string>{"Z9", "ZH", "ZX", "ZY"}));
    // Object keys are numbered across all three folders, not within each: DataFormats01,
    // DataGraphics02, DataFonts03.
    EXPECT_EQ(objtest::Dump(window->TreePrinterData),
              "DataWare |  Printer | -\n"
              "  DataModel | Model: TX-200 | -\n"
              "  DataFirmware | Firmware: 5.12 | -\n"
              "  DataPPM | Prints per minute: 45 | t:DataSysVariables\n"
              "  DataTotalPrints | Total prints: 123456 | t:DataSysVariables\n"
              "  DataMemory | Memory: 0.00/0.07 MB | t:DataSysVariables\n"
              "  DataRibbon | Ribbon: 120/300m | t:DataSysVariables\n"
              "DataStatus |  Status: Ready | - [sorted]\n"
              "  DataCurrentFormat | Current format: FORMAT1 | -\n"
              "DataFonts | Fonts | - [sorted]\n"
              "  DataFonts03 | Arial.ttf | -\n"
              "DataFormats | Formats | - [sorted]\n"
              "  DataFormats01 | LABEL | -\n"
              "DataGraphics | Graphics | - [sorted]\n"
              "  DataGraphics02 | Logo | -\n"
              "DataMecaVariables | Mechanical variables | t: [sorted]\n"
              "  OFFSET | OFFSET: 12 | t:DataMecaVariables\n"
              "DataSysVariables | System variables | t: [sorted]\n"
              "  LANG | LANG: 2 | t:DataSysVariables\n"
              "  SPEED | SPEED: 150 | t:DataSysVariables\n");
    // The first entry is selected, as the Home key left it.
    ASSERT_NE(window->TreePrinterData.Selected(), nullptr);
    // Compares addresses, so it must be the very first top-level node and not one with equal
    // content.
    EXPECT_EQ(window->TreePrinterData.Selected(), window->TreePrinterData.TopLevel().front().get());
    EXPECT_TRUE(bench.TakeMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, ReadBack, ::testing::Values(int16_t{1}, int16_t{2}),
                         [](const auto& info) { return Line(info.param); });

} // namespace
