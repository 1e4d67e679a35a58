// The library's menus: which menu a node gets, its entries by the level's rights, the default
// entry of a double-click, and entries that run by their id whatever their captions read.
#include "app/core/AllTexts.h"
#include "app/core/Software.h"
#include "app/library/FormObjects.h"
#include "app/library/LibraryMenus.h"
#include "app/objects/FormProperties.h"
#include "app/objects/ModalDialogs.h"
#include "app/objects/StoreTestSupport.h"
#include "app/settings/ClassDirectories.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <filesystem>
#include <set>

namespace {

using LibraryMenus::Menu;
using objtest::Env;

class LibraryMenuTest : public ::testing::Test {
  protected:
    Env env;
    TreeModel tree;

    void SetUp() override { SavedObject::SetTreeKeyPrefix(""); }
    TreeNode& Add(const std::string& parent, const std::string& key, const std::string& caption,
                  const TreeTag& tag = TreeTag()) {
        TreeNode& node = tree.Add(parent, key, caption);
        node.Tag = tag;
        return node;
    }
    // A library tree and a store with one image holding a fonts folder and variables.
    void Build() {
        Add("", "DataFormats", "Formats", "/lib/formats");
        Add("DataFormats", "DataFormats1", "x.frm", "/lib/formats/x.frm");
        Add("", "DataFonts", "Fonts", "/lib/fonts");
        Add("DataFonts", "DataFonts1", "Arial.ttf", "/lib/fonts/Arial.ttf");
        Add("", "DataFirmware", "Firmware");
        Add("DataFirmware", "DataFirmware1", "a.hex", "/lib/fw/a.hex");
        Add("", "Printer images", "Printer images", "/store");
        Add("Printer images", "dir", "Archive.frm", SavedObject::DirectoryTag());
        Add("dir", "img", "x.hex", SavedObject::PrinterMemoryTag()).ImageFolder = "Data001";
        Add("img", "imgfonts", "Fonts", "/store/Data001");
        Add("imgfonts", "imgfont", "LABEL", "/store/Data001");
        Add("img", "sys", "System variables", "/store/Data001/Esc_ZX.Req");
        Add("sys", "sysvar", "SPEED: 10");
        Add("img", "meca", "Mechanical variables", "/store/Data001/Esc_ZY.Req");
        Add("meca", "mecavar", "DELAY: 3");
    }
    Menu MenuOf(const std::string& key) {
        tree.Select(&tree.Item(key));
        return LibraryMenus::ChooseMenu(tree);
    }
    int DefaultOf(const std::string& key) {
        tree.Select(&tree.Item(key));
        return LibraryMenus::DefaultEntry(tree, env.settings);
    }
};

TEST_F(LibraryMenuTest, StoreNodesAreToldByTheirTagBeforeAnyExtension) {
    Build();
    const std::pair<const char*, Menu> cases[] = {
        {"DataFormats", Menu::FormatsRoot},
        {"DataFormats1", Menu::FormatFile},
        {"DataFonts", Menu::FontsRoot},
        {"DataFonts1", Menu::FontFile},
        {"DataFirmware", Menu::FirmwareRoot},
        {"DataFirmware1", Menu::FirmwareFile},
        {"Printer images", Menu::PrinterMemoryFolder},
        {"dir", Menu::PrinterMemoryFolder}, // a directory named "Archive.frm"
        {"img", Menu::PrinterMemory},       // an image titled "x.hex"
        {"imgfonts", Menu::FontsRoot},
        {"imgfont", Menu::FontFile},
        {"sys", Menu::SysVariables},
        {"sysvar", Menu::SysVariable},
        {"meca", Menu::MecaVariables},
        {"mecavar", Menu::MecaVariable},
    };
    for (const auto& [key, menu] : cases)
        EXPECT_EQ(MenuOf(key), menu) << key;
    tree.Select(nullptr);
    EXPECT_EQ(LibraryMenus::ChooseMenu(tree), Menu::None);
}

TEST_F(LibraryMenuTest, EntriesFollowTheRights) {
    const int sep = LibraryMenus::kSeparator;
    struct Case {
        Menu menu;
        std::set<std::string> refused;
        std::vector<int> entries;
    } cases[] = {
        {Menu::FormatFile, {}, {2306, 2360, 2334, 2307, sep, 2344}},
        {Menu::FormatFile,
         {"DataFormatsEdit", "DataFormatsPreview", "DataFormatsSend", "DataFormatsDelete"},
         {2344}},
        {Menu::FormatFile,
         {"DataFormatsEdit", "DataFormatsPreview", "DataFormatsSend", "DataFormatsDelete",
          "DataFormatsProperties"},
         {}},
        {Menu::FormatFile, {"DataFormats"}, {}},
        {Menu::FormatFile, {"DataFormatsProperties"}, {2306, 2360, 2334, 2307}},
        {Menu::PrinterMemoryFolder, {}, {2372, 2322, sep, 2358}},
        {Menu::PrinterMemoryFolder, {"DataPrinterMemoryDelete"}, {2358}},
        {Menu::PrinterMemory, {}, {2362, 2320, sep, 2353}},
        {Menu::FirmwareRoot, {}, {2357}},
        {Menu::SysVariables, {}, {2366, 2363, 2349, sep, 2351}},
        {Menu::SysVariables, {"DataSysVariablesSend"}, {2366, 2349, sep, 2351}},
        {Menu::MecaVariables, {}, {2365, 2364, 2348, sep, 2352}},
        {Menu::MecaVariables, {"DataMecaVariablesEdit", "DataMecaVariablesEditDelete"}, {2364, sep, 2352}},
        {Menu::SysVariable, {}, {2367}},
        {Menu::SysVariable, {"DataSysVariables"}, {}},
        {Menu::FontFile, {}, {2313, 2332, 2310, sep, 2341}},
        {Menu::FontFileNoSend, {}, {2313, 2310, sep, 2341}},
    };
    for (const Case& c : cases) {
        env.GrantAllBut(c.refused);
        EXPECT_EQ(LibraryMenus::BuildMenu(c.menu, env.settings), c.entries) << static_cast<int>(c.menu);
    }
}

TEST_F(LibraryMenuTest, TheDefaultEntryIsOneTheMenuWouldOffer) {
    Build();
    EXPECT_EQ(DefaultOf("DataFormats1"), 2306);
    env.GrantAllBut({"DataFormatsEdit"});
    EXPECT_EQ(DefaultOf("DataFormats1"), 2360);
    env.GrantAllBut({"DataFormatsEdit", "DataFormatsPreview"});
    EXPECT_EQ(DefaultOf("DataFormats1"), 2344);
    env.GrantAllBut({"DataFormats"}); // the menu would not show: nothing runs
    EXPECT_EQ(DefaultOf("DataFormats1"), 0);
    env.GrantAllBut({"DataFontsView", "DataFontsSend", "DataFontsDelete"});
    EXPECT_EQ(DefaultOf("DataFonts1"), 2341);
    EXPECT_EQ(DefaultOf("imgfont"), 2341);
    EXPECT_EQ(DefaultOf("DataFirmware1"), 2342);
    EXPECT_EQ(DefaultOf("sysvar"), 2367);
    EXPECT_EQ(DefaultOf("mecavar"), 2368);
    for (const char* key : {"img", "dir", "Printer images", "DataFormats", "DataFirmware", "sys"})
        EXPECT_EQ(DefaultOf(key), 0) << key;
}

TEST_F(LibraryMenuTest, EqualCaptionsStillRunTheirOwnEntry) {
    // Texts 2342 (firmware properties) and 2344 (format properties) read alike.
    testsupport::writeFile(std::filesystem::path(Software::GetAppPath()) / "Tvl_Lang.ini",
                           std::string(objtest::kLanguageFile) + "2342=Properties\r\n2344=Properties\r\n");
    AllTexts::Reset();
    ASSERT_EQ(AllTexts::GetText(2342), AllTexts::GetText(2344));
    const std::string formats = (env.Scratch() / "formats").string();
    std::filesystem::create_directories(formats);
    testsupport::writeFile(formats + "/label.frm", "\x1B"
                                                   "0FF;LABEL\r\n");
    env.settings.TheDirectories->AvailableObjFormats = formats;
    env.settings.TheDirectories->AvailableObjFirmware = (env.Scratch() / "fw").string();
    FormObjects window(env.settings, nullptr);
    window.Initialize();
    ASSERT_TRUE(window.FillTreeObjects());
    window.Tree.Select(&window.Tree.Item("DataFormats1"));
    ASSERT_TRUE(window.BuildMenu());
    QAction* properties = window.MenuRightClick->actions().last();
    EXPECT_EQ(properties->data().toInt(), 2344);
    std::string file;
    objtest::WhenShown<FormProperties> box(
        [&](FormProperties& dialog) { file = AllTexts::FromDisplay(dialog.TextFullFileName->text()); });
    properties->trigger();
    EXPECT_EQ(box.shown, 1);
    EXPECT_NE(file.find("label.frm"), std::string::npos) << file;
}

} // namespace
