// The printer window's menus: which menu a node of a read-back tree gets, its entries by the
// level's rights, the Qt menu built from them, and the entry a double-click runs.
#include "PrinterActionsSupport.h"

#include "app/link/PrinterConversation.h"
#include "app/objects/LibraryMenuPlan.h"
#include "app/objects/SavedObject.h"
#include "app/objects/TreeModelView.h"
#include "app/screens/PrinterMenus.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace screentest;
// Drives printer 1's window through its menus: a test sets the rights in the bench, selects a node
// by key and calls BuildMenu, which leaves the entry ids in MenuEntries and the Qt actions in
// MenuRightClick. The ids are compared in order, with sep standing between groups. Rights and
// selection are shared state that BuildMenu and DefaultEntry read when called, so both have to be
// set first. The last two tests add a running conversation and real mouse events, and watch what
// reaches the fake printer.
constexpr int sep = LibraryMenus::kSeparator;

struct MenuCase {
    const char* what;
    const char* key;
    // An absent set takes the GrantAllBut({}) branch in the loop below, while a present one goes
    // to GrantOnly, so the two are not interchangeable.
    std::optional<std::set<std::string>> only; // none: every right
    // Compared as a whole vector, so order and separators count as much as the ids.
    std::vector<int> entries;
};

class PrinterMenuTest : public ::testing::Test, public PrinterActions {
  protected:
    FormOnePrinter* window = nullptr;
    void SetUp() override {
        window = &Display(1);
        // A printer in error: its error node and one error under it.
        TreeModel& tree = window->TreePrinterData;
        // The parent goes in first because the next Add names it by its key. The marker tag is put
        // on this node alone, yet the table expects 2327 for the error under it too.
        tree.Add("", "DataError", "Errors").Tag = TreeTag(SavedObject::ErrorMarker());
        tree.Add("DataError", "DataError1", "Ribbon out");
    }
    // Ignores BuildMenu's result, since a node without a menu is a valid case here and shows as an
    // empty list.
    std::vector<int> EntriesOf(const std::string& key) {
        Select(*window, key);
        window->BuildMenu();
        return window->MenuEntries;
    }
};

TEST_F(PrinterMenuTest, EachNodeGetsTheEntriesItsRightsAllow) {
    // The rows pin three rules. The group's own right gates the rest: edit and properties without
    // DataFormats give nothing. Edit wins over preview: with both the list starts 2306, 2350, and
    // 2360 comes in only when edit is missing. A separator needs entries on both sides: properties
    // alone give {2344}, and OFFSET without properties gives {2346}.
    const std::vector<MenuCase> cases = {
        {"format, every right", "DataFormats01", std::nullopt, {2306, 2350, 2307, 1212, 2304, sep, 2344}},
        {"format, properties only",
         "DataFormats01",
         std::set<std::string>{"DataFormats", "DataFormatsProperties"},
         {2344}},
        {"format, edit beats preview",
         "DataFormats01",
         std::set<std::string>{"DataFormats", "DataFormatsEdit", "DataFormatsPreview"},
         {2306, 2350}},
        {"format, preview alone",
         "DataFormats01",
         std::set<std::string>{"DataFormats", "DataFormatsPreview", "DataFormatsDelete"},
         {2360, 2307}},
        {"format without the formats right",
         "DataFormats01",
         std::set<std::string>{"DataFormatsEdit", "DataFormatsProperties", "FunctionRepare"},
         {}},
        {"formats folder", "DataFormats", std::nullopt, {2308}},
        {"font, every right", "DataFonts03", std::nullopt, {2371, 2310, sep, 2341}},
        {"fonts folder", "DataFonts", std::nullopt, {2311}},
        {"graphic", "DataGraphics02", std::nullopt, {2324, sep, 2343}},
        {"graphic, properties only",
         "DataGraphics02",
         std::set<std::string>{"DataGraphics", "DataGraphicsProperties"},
         {2343}},
        {"graphics folder", "DataGraphics", std::nullopt, {2323}},
        {"system variable", "SPEED", std::nullopt, {2305, sep, 2367}},
        {"system variable without its edit right",
         "SPEED",
         std::set<std::string>{"DataSysVariables", "DataSysVariablesProperties"},
         {}},
        {"system variables folder", "DataSysVariables", std::nullopt, {2366}},
        {"mechanical variable", "OFFSET", std::nullopt, {2346, sep, 2368}},
        {"mechanical variable, no properties",
         "OFFSET",
         std::set<std::string>{"DataMecaVariables", "DataMecaVariablesEdit"},
         {2346}},
        {"mechanical variables folder", "DataMecaVariables", std::nullopt, {2365}},
        {"error node", "DataError", std::nullopt, {2327}},
        {"an error", "DataError1", std::nullopt, {2327}},
        {"an error without the repair right", "DataError1", std::set<std::string>{"DataFormats"}, {}},
        {"another top-level node", "DataWare", std::nullopt, {}},
        {"a model line", "DataModel", std::nullopt, {}},
    };
    for (const MenuCase& c : cases) {
        // Rights stay in the bench from one row to the next, so both branches set them anew;
        // otherwise a row would inherit the previous row's restrictions.
        if (c.only)
            GrantOnly(*c.only);
        else
            bench.GrantAllBut({});
        EXPECT_EQ(EntriesOf(c.key), c.entries) << c.what;
    }
}

TEST_F(PrinterMenuTest, TheMenuCarriesEachEntrysIdAndCaption) {
    Select(*window, "DataFormats01");
    ASSERT_TRUE(window->BuildMenu());
    const QList<QAction*> actions = window->MenuRightClick->actions();
    // Five entries, one separator and one more entry, as in the first row of the table above. It
    // is an ASSERT because the checks below index up to 6.
    ASSERT_EQ(actions.size(), 7);
    EXPECT_TRUE(actions[5]->isSeparator());
    // The action's data carries the entry id, and the same number is the text number of its
    // caption.
    EXPECT_EQ(actions[3]->data().toInt(), 1212);
    EXPECT_EQ(actions[3]->text().toStdString(), Text(1212));
    EXPECT_EQ(actions[6]->data().toInt(), 2344);
    EXPECT_TRUE(actions[0]->isEnabled());
    // With no selected node there is no menu at all.
    window->TreePrinterData.Select(nullptr);
    EXPECT_FALSE(window->BuildMenu());
    // A refused build also clears the seven actions of the menu built before.
    EXPECT_TRUE(window->MenuRightClick->actions().isEmpty());
}

// DefaultEntry is asked directly, without building a menu, and answers 0 when a double-click
// should run nothing.
TEST_F(PrinterMenuTest, TheDefaultEntryIsOneTheMenuWouldOffer) {
    auto defaultOf = [&](const std::string& key) {
        Select(*window, key);
        return PrinterMenus::DefaultEntry(window->TreePrinterData, bench.settings());
    };
    EXPECT_EQ(defaultOf("DataFormats01"), 2306);
    // The default need not be the first entry: the font menu begins with 2371 and the graphic menu
    // with 2324, but their defaults are the last entries, 2341 and 2343.
    EXPECT_EQ(defaultOf("DataFonts03"), 2341);
    EXPECT_EQ(defaultOf("DataGraphics02"), 2343);
    EXPECT_EQ(defaultOf("SPEED"), 2305);
    EXPECT_EQ(defaultOf("OFFSET"), 2346);
    // Having a menu does not imply a default: DataFormats offers 2308 and DataError 2327, and both
    // still give 0.
    for (const char* key :
         {"DataFormats", "DataSysVariables", "DataWare", "DataError", "DataError1", "DataModel"})
        EXPECT_EQ(defaultOf(key), 0) << key;
    bench.GrantAllBut({"DataFormatsEdit"});
    // Without edit the default falls back to the preview entry 2360, and to 0 once preview is gone
    // as well.
    EXPECT_EQ(defaultOf("DataFormats01"), 2360);
    bench.GrantAllBut({"DataFormatsEdit", "DataFormatsPreview"});
    EXPECT_EQ(defaultOf("DataFormats01"), 0);
    bench.GrantAllBut({"DataFonts"}); // the font menu would not show
    EXPECT_EQ(defaultOf("DataFonts03"), 0);
    bench.GrantAllBut({"DataSysVariablesEdit"});
    EXPECT_EQ(defaultOf("SPEED"), 0);
}

TEST_F(PrinterMenuTest, WhileAnotherConversationRunsTheEntriesAreGreyed) {
    Select(*window, "DataFormats01");
    {
        // The link counts as busy for as long as this object lives, so the block's closing brace
        // ends the conversation.
        PrinterConversation other;
        // A busy link does not stop the menu from being built; it changes the entries' enabled
        // state.
        ASSERT_TRUE(window->BuildMenu());
        for (QAction* action : window->MenuRightClick->actions())
            if (!action->isSeparator()) {
                EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
            }
        // And an entry run anyway is refused with a message; the printer sees nothing.
        window->MenuRightClickSymbol_Click(2304);
        EXPECT_EQ(bench.TakeMessages(), (std::vector<std::string>{Text(1317) + " / " + Text(2743)}));
    }
    EXPECT_EQ(bench.tcp.ReceivedCount(), 0u);
    EXPECT_TRUE(bench.waits.empty());
}

TEST_F(PrinterMenuTest, TheRightButtonShowsTheSelectedNodesMenuAndADoubleClickRunsItsDefault) {
    // Qt reports a child as visible only when its ancestors are shown, so the isVisible checks
    // need both windows up.
    bench.main->show();
    bench.main->ShowChild(window);
    QWidget* viewport = window->TreeView->viewport();
    // The menu is the selected node's, wherever the button goes down.
    Select(*window, "DataWare");
    QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(5, 5));
    // The pointer is tested first because no menu need have been created yet for a node without
    // entries.
    EXPECT_FALSE(window->MenuRightClick && window->MenuRightClick->isVisible());
    Select(*window, "DataFormats01");
    QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_NE(window->MenuRightClick, nullptr);
    EXPECT_TRUE(window->MenuRightClick->isVisible());
    // Both presses hit the same point, so only the selection made by key can explain the different
    // outcome; the press must not move it.
    EXPECT_EQ(window->TreePrinterData.Selected()->Key(), "DataFormats01");
    window->MenuRightClick->hide();
    EXPECT_EQ(bench.tcp.ReceivedCount(), 0u);
    // A double-click on the format fetches it for the editor.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(5, 5));
    // With every right the default of DataFormats01 is 2306, and running it must send exactly one
    // request, the upload of LABEL.
    EXPECT_EQ(Requests(1), std::vector<std::string>{"ZF" + Padded("LABEL")});
}

} // namespace
