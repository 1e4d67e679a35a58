// The printer window's entries against the fake printers: select (and print) a format, the
// deletes, the fetches, the variable editor, the repair command; the read-back that follows only
// with "FunctionRefresh"; entries that run by their id whatever their captions read; failures
// that reach the handler.
#include "PrinterActionsSupport.h"

#include "app/core/Software.h"
#include "app/editor/FormEditVariables.h"
#include "app/objects/FontSFP.h"
#include "app/objects/FormProperties.h"
#include "app/objects/ModalDialogs.h"
#include "app/objects/SavedObject.h"
#include "app/settings/ClassDirectories.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace {

using namespace screentest;
using Action = ScriptedUi::RemarkAnswer::Action;

const std::vector<std::string> kReadBack = {"Z9", "ZH", "ZX", "ZY"};

std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& after) {
    first.insert(first.end(), after.begin(), after.end());
    return first;
}

class ActionsOnBothLines : public ::testing::TestWithParam<int16_t>, public PrinterActions {
  protected:
    int16_t printer() const { return GetParam(); }
    FakePrinter& fake() { return bench.PrinterOn(printer()); }
};

TEST_P(ActionsOnBothLines, SelectAndPrintSendsBothCommandsInOneStringThenReadsThePrinterAgain) {
    FormOnePrinter& window = Display(printer());
    Select(window, "DataFormats01");
    window.MenuRightClickSymbol_Click(2304);
    const std::string both = "\x1B"
                             "0S" +
                             Padded("LABEL") + "\r\n\x1B" + "0GP\r\n";
    EXPECT_EQ(fake().Received().substr(0, both.size()), both);
    EXPECT_EQ(Requests(printer()), Then({"S" + Padded("LABEL"), "GP"}, kReadBack));
    EXPECT_EQ(bench.waits, std::vector<double>{2.0});

    // Select alone: the pause is shorter, and without "FunctionRefresh" nothing follows.
    fake().ForgetReceived();
    bench.waits.clear();
    bench.GrantAllBut({"FunctionRefresh"});
    Select(window, "DataFormats01");
    window.MenuRightClickSymbol_Click(1212);
    const std::string select = "\x1B"
                               "0S" +
                               Padded("LABEL") + "\r\n";
    ASSERT_TRUE(fake().WaitForReceived(select.size(), 2000ms));
    EXPECT_EQ(fake().Received(), select);
    EXPECT_TRUE(bench.waits.empty());
    bench.GrantAllBut({});
    Select(window, "DataFormats01");
    window.MenuRightClickSymbol_Click(1212);
    EXPECT_EQ(bench.waits, std::vector<double>{1.0});
}

TEST_P(ActionsOnBothLines, DeletingAFormatAsksAndReadsThePrinterAgainOnlyWhenItWasDeleted) {
    FormOnePrinter& window = Display(printer());
    fake().On(Command("DFLABEL"), fakeprinter::Answer::Bytes("OK\n"));
    Select(window, "DataFormats01");
    Answer(Action::No);
    window.MenuRightClickSymbol_Click(2307);
    EXPECT_EQ(fake().ReceivedCount(), 0u);
    EXPECT_TRUE(bench.waits.empty());
    Answer(Action::Yes);
    window.MenuRightClickSymbol_Click(2307);
    EXPECT_EQ(Requests(printer()), Then({"DFLABEL"}, kReadBack));
    ASSERT_FALSE(bench.waits.empty());
    EXPECT_EQ(bench.waits.back(), 1.0);
    EXPECT_EQ(bench.ui().remarks.at(0).line1, Text(2454));
}

TEST_P(ActionsOnBothLines, DeleteAllFormatsOnThePrinterAsksFirst) {
    FormOnePrinter& window = Display(printer());
    fake().On(Command("DF"), fakeprinter::Answer::Bytes("OK\n"));
    Answer(Action::No);
    EXPECT_FALSE(window.DeleteAllFormatsOnPrinter());
    EXPECT_EQ(fake().ReceivedCount(), 0u);
    Answer(Action::Yes);
    EXPECT_TRUE(window.DeleteAllFormatsOnPrinter());
    EXPECT_EQ(fake().Received(), Command("DF"));
    EXPECT_EQ(bench.ui().remarks.at(0).line1, Text(2453));
}

TEST_P(ActionsOnBothLines, ADoubleClickOnAFormatWithThePreviewRightAloneFetchesIt) {
    FormOnePrinter& window = Display(printer());
    bench.GrantAllBut({"DataFormatsEdit"});
    Select(window, "DataFormats01");
    window.TreePrinterData_DblClick();
    EXPECT_EQ(Requests(printer()), std::vector<std::string>{"ZF" + Padded("LABEL")});
    EXPECT_TRUE(bench.waits.empty());
    // Neither edit nor preview: nothing at all.
    fake().ForgetReceived();
    bench.GrantAllBut({"DataFormatsEdit", "DataFormatsPreview"});
    window.TreePrinterData_DblClick();
    Select(window, "DataWare");
    window.TreePrinterData_DblClick();
    EXPECT_EQ(fake().ReceivedCount(), 0u);
}

TEST_P(ActionsOnBothLines, TheDeletesActOnThePrinterOnlyAndReadItAgain) {
    FormOnePrinter& window = Display(printer());
    // A font file of the same name in the library stays where it is.
    const std::filesystem::path fonts = bench.Scratch() / "fonts";
    std::filesystem::create_directories(fonts);
    testsupport::writeFile(fonts / "Arial.ttf", "font");
    bench.settings().TheDirectories->AvailableObjFonts = fonts.string();
    struct DeleteCase {
        const char* key;
        int action;
        std::string request; // a font is named on the printer without its extension
        int question;
        std::vector<double> waits; // a single font or graphic waits for the printer first
    };
    const std::vector<DeleteCase> cases = {
        {"DataFormats", 2308, "DF", 2453, {1.0}},  {"DataFonts03", 2310, "DAArial", 2455, {1.0, 1.0}},
        {"DataFonts", 2311, "DA", 2452, {1.0}},    {"DataGraphics02", 2324, "DVLogo", 2462, {1.0, 1.0}},
        {"DataGraphics", 2323, "DV", 2461, {1.0}},
    };
    for (const DeleteCase& c : cases) {
        fake().On(Command(c.request), fakeprinter::Answer::Bytes("OK\n"), 1);
        Select(window, c.key);
        Answer(Action::Yes);
        window.MenuRightClickSymbol_Click(c.action);
        EXPECT_EQ(Requests(printer()), Then({c.request}, kReadBack)) << c.action;
        EXPECT_EQ(bench.waits, c.waits) << c.action;
        ASSERT_FALSE(bench.ui().remarks.empty()) << c.action;
        EXPECT_EQ(bench.ui().remarks.front().line1, Text(c.question)) << c.action;
        fake().ForgetReceived();
        bench.waits.clear();
        bench.ui().remarks.clear();
    }
    EXPECT_TRUE(std::filesystem::exists(fonts / "Arial.ttf"));
}

INSTANTIATE_TEST_SUITE_P(Lines, ActionsOnBothLines, ::testing::Values(int16_t{1}, int16_t{2}),
                         [](const auto& info) { return std::string(info.param == 1 ? "Tcp" : "Pty"); });

class PrinterActionTest : public ::testing::Test, public PrinterActions {};

TEST_F(PrinterActionTest, SelectAndPrintOnALinkThatDoesNotOpenSendsNothingAndStillRefreshes) {
    FormOnePrinter& window = Display(1);
    bench.settings().ThePrinterNetwork.Item(1).TheComm.cCommTcpIpPort.SetValues(FakePrinter::UnusedTcpPort(),
                                                                                "127.0.0.1");
    EXPECT_FALSE(window.SelectAndPrintFormat("LABEL", true));
    bench.waits.clear();
    Select(window, "DataFormats01");
    window.MenuRightClickSymbol_Click(2304);
    EXPECT_EQ(bench.waits, std::vector<double>{2.0});
    EXPECT_EQ(bench.tcp.Connections(), 1) << "only the read-back before";
    EXPECT_EQ(bench.main->cursor().shape(), Qt::ArrowCursor);
    Answer(Action::Yes);
    EXPECT_FALSE(window.DeleteAllFormatsOnPrinter());
}

TEST_F(PrinterActionTest, EqualCaptionsStillRunTheirOwnEntry) {
    // The delete entry comes before the properties entry: by its caption a properties choice
    // would delete the format.
    FormOnePrinter& window = Display(1);
    // Every line of the three texts replaced by one and the same caption.
    std::string texts;
    std::istringstream shipped(shippedTexts());
    for (std::string line; std::getline(shipped, line);) {
        for (const char* number : {"2307=", "2342=", "2344="})
            if (line.rfind(number, 0) == 0) line = std::string(number) + "Format";
        texts += line + "\n";
    }
    testsupport::writeFile(std::filesystem::path(Software::GetAppPath()) / "Tvl_Lang.ini", texts);
    AllTexts::Reset();
    ASSERT_EQ(Text(2307), Text(2344));
    Select(window, "DataFormats01");
    ASSERT_TRUE(window.BuildMenu());
    QAction* properties = window.MenuRightClick->actions().last();
    ASSERT_EQ(properties->data().toInt(), 2344);
    std::string name;
    objtest::WhenShown<FormProperties> box(
        [&](FormProperties& dialog) { name = AllTexts::FromDisplay(dialog.TextFullFileName->text()); });
    properties->trigger();
    EXPECT_EQ(box.shown, 1);
    EXPECT_EQ(name, "LABEL");
    EXPECT_EQ(Requests(1), std::vector<std::string>{"ZF" + Padded("LABEL")}) << "fetched, never deleted";
    EXPECT_TRUE(bench.ui().remarks.empty());
    EXPECT_TRUE(bench.waits.empty());
}

TEST_F(PrinterActionTest, ThePropertiesEntriesAskThePrinterAndShowTheBox) {
    FormOnePrinter& window = Display(1);
    struct PropertiesCase {
        const char* key;
        int action;
        std::vector<std::string> requests;
        int shown; // a variable without a description shows no box
    };
    const std::vector<PropertiesCase> cases = {
        {"DataFormats01", 2344, {"ZF" + Padded("LABEL")}, 1},
        {"DataGraphics02", 2343, {"ZVLogo"}, 1},
        {"DataFonts03", 2341, {"ZAArial"}, 1},
        {"SPEED", 2367, {}, 0},
        {"OFFSET", 2368, {}, 0},
    };
    for (const PropertiesCase& c : cases) {
        bench.tcp.On(Command("ZAArial"), fakeprinter::Answer::Bytes(FontReply("Arial")), 1);
        objtest::WhenShown<FormProperties> box([](FormProperties&) {});
        objtest::WhenShown<FontSFP> fontBox([](FontSFP&) {});
        Select(window, c.key);
        window.MenuRightClickSymbol_Click(c.action);
        EXPECT_EQ(Requests(1), c.requests) << c.action;
        EXPECT_EQ(box.shown + fontBox.shown, c.shown) << c.action;
        EXPECT_TRUE(bench.waits.empty()) << c.action;
        bench.tcp.ForgetReceived();
    }
}

TEST_F(PrinterActionTest, AVariablesEditEntryGivesTheEditorTheKeyTwiceAndTheValue) {
    FormOnePrinter& window = Display(1);
    struct Call {
        int16_t printer;
        bool mechanical;
        std::string name, command, value;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    auto previous =
        FormOnePrinter::SetVariableEditorOpener([&](int16_t printer, bool mechanical, const std::string& name,
                                                    const std::string& command, const std::string& value) {
            calls.push_back({printer, mechanical, name, command, value});
        });
    Select(window, "SPEED");
    window.TreePrinterData_DblClick();
    Select(window, "OFFSET");
    window.MenuRightClickSymbol_Click(2346);
    FormOnePrinter::SetVariableEditorOpener(std::move(previous));
    EXPECT_EQ(calls,
              (std::vector<Call>{{1, false, "SPEED", "SPEED", "150"}, {1, true, "OFFSET", "OFFSET", "12"}}));
    EXPECT_EQ(bench.tcp.ReceivedCount(), 0u) << "the editor's own send talks to the printer";
    EXPECT_TRUE(bench.waits.empty());

    // The program's own editor shows the variable.
    Select(window, "OFFSET");
    window.MenuRightClickSymbol_Click(2346);
    const auto editors = bench.main->findChildren<FormEditVariables*>();
    ASSERT_EQ(editors.size(), 1);
    const FormEditVariables& editor = *editors.front();
    EXPECT_FALSE(editor.isHidden());
    EXPECT_FALSE(editor.parentWidget()->isHidden()) << "its frame in the window area";
    EXPECT_TRUE(editor.GlobItsAMechanicalVariable);
    EXPECT_EQ(editor.GlobVarConstTvlCommand, "OFFSET");
    EXPECT_EQ(editor.VarOriginalValue->text().toStdString(), "12");
    EXPECT_EQ(editor.GlobalNetworkPrinter, 1);
}

TEST_F(PrinterActionTest, AFailureReachingTheHandlerIsReportedAndThePointerComesBack) {
    FormOnePrinter& window = Display(1);
    auto previous = FormOnePrinter::SetVariableEditorOpener(
        [&](int16_t, bool, const std::string&, const std::string&, const std::string&) {
            bench.main->setCursor(Qt::WaitCursor);
            throw std::runtime_error("editor failed");
        });
    Select(window, "SPEED");
    window.MenuRightClickSymbol_Click(2305);
    FormOnePrinter::SetVariableEditorOpener(std::move(previous));
    ASSERT_EQ(bench.ui().remarks.size(), 1u);
    EXPECT_EQ(bench.ui().remarks[0].line2, Text(372) + " (editor failed)");
    EXPECT_EQ(bench.main->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(ErrorMng::IsFailurePending());
}

TEST_F(PrinterActionTest, TheRepairEntryDeletesThePrintersErrorsAndRefreshes) {
    FormOnePrinter& window = Display(1);
    bench.tcp.On(Command("DZ"), fakeprinter::Answer::Bytes("OK\n"));
    window.TreePrinterData.Add("", "DataError", "Errors").Tag = TreeTag(SavedObject::ErrorMarker());
    Select(window, "DataError");
    ASSERT_TRUE(window.BuildMenu());
    window.MenuRightClick->actions().front()->trigger();
    EXPECT_EQ(Requests(1), Then({"DZ"}, kReadBack));
    EXPECT_EQ(bench.waits, std::vector<double>{3.0});
}

} // namespace
