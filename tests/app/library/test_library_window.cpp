// The library window: which branches a level sees, how files are listed from their folders,
// renaming images and directories in place, moving them by drag and drop, and its placement.
#include "app/core/ScreenSlots.h"
#include "app/library/FormObjects.h"
#include "app/objects/StoreTestSupport.h"
#include "app/objects/TreeModelView.h"
#include "app/settings/ClassDirectories.h"
#include "app/shell/frmMain.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <filesystem>

namespace {

using objtest::Dump;
using objtest::Env;
using objtest::kExampleIndex;

class LibraryWindow : public ::testing::Test {
  protected:
    Env env;
    std::unique_ptr<FormObjects> window;

    void SetUp() override {
        SavedObject::SetTreeKeyPrefix("");
        ClassDirectories& dirs = *env.settings.TheDirectories;
        dirs.AvailableObjFirmware = Lib("firmware");
        dirs.AvailableObjFonts = Lib("fonts");
        dirs.AvailableObjFormats = Lib("formats");
        dirs.AvailableObjGraphics = Lib("graphics");
        dirs.AvailableObjCustomizedData = Lib("custom");
        window = std::make_unique<FormObjects>(env.settings, nullptr);
        window->Initialize();
    }

    std::string Lib(const std::string& name) const { return (env.Scratch() / "lib" / name).string(); }
    void PutFile(const std::string& folder, const std::string& name) {
        std::filesystem::create_directories(Lib(folder));
        testsupport::writeFile(Lib(folder) + "/" + name, name);
    }
    void MakeStore(const std::string& index) {
        std::filesystem::create_directories(env.Store());
        testsupport::writeFile(env.Ini(), index);
        for (const char* folder : {"Data001", "Data002", "Data003", "Data004"}) {
            std::filesystem::create_directories(env.StorePath(folder));
            testsupport::writeFile(env.StorePath(folder) + "/LABEL.FRM", folder);
        }
    }
    std::string TreeText() { return Dump(window->Tree, (env.Scratch() / "lib").string(), "<L>"); }
    TreeNode& Node(const std::string& key) { return window->Tree.Item(key); }
    // The store's nodes only: directories and images, with captions.
    std::string StoreText() {
        std::string out;
        std::function<void(const TreeNode&, int)> walk = [&](const TreeNode& node, int depth) {
            if (depth > 0 && !SavedObject::IsNodeADirectory(&node) &&
                !SavedObject::IsNodeAPrinterMemory(&node))
                return;
            out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + node.Caption() + "\n";
            for (const auto& child : node.Children())
                walk(*child, depth + 1);
        };
        walk(window->Tree.Item(SavedObject::PrinterMemoriesRootCaption()), 0);
        return out;
    }
    std::string ImageKey(const std::string& title, const std::string& folder) const {
        for (const auto& [key, node] : Keys())
            if (node->Caption() == title && node->ImageFolder == folder) return key;
        return "";
    }
    std::vector<std::pair<std::string, const TreeNode*>> Keys() const {
        std::vector<std::pair<std::string, const TreeNode*>> out;
        std::function<void(const TreeNode&)> walk = [&](const TreeNode& node) {
            out.emplace_back(node.Key(), &node);
            for (const auto& child : node.Children())
                walk(*child);
        };
        for (const auto& top : window->Tree.TopLevel())
            walk(*top);
        return out;
    }
    std::string DirectoryKey(const std::string& caption) const {
        for (const auto& [key, node] : Keys())
            if (node->Caption() == caption && SavedObject::IsNodeADirectory(node)) return key;
        return "";
    }
};

TEST_F(LibraryWindow, ListsEachFolderWithItsExtensionsWhateverTheLetterCase) {
    PutFile("firmware", "b.hex");
    PutFile("firmware", "A.HEX");
    PutFile("fonts", "Arial.ttf");
    PutFile("fonts", "x.SFP");
    PutFile("fonts", "readme.txt");
    PutFile("formats", "x.frm");
    PutFile("formats", "X.FRM");
    PutFile("formats", "old.frm.bak");
    PutFile("graphics", "logo.var");
    std::filesystem::create_directories(Lib("custom")); // holds no .CTM file
    EXPECT_TRUE(window->FillTreeObjects());
    EXPECT_EQ(TreeText(), "DataFirmware | Firmware | - [sorted]\n"
                          "  DataFirmware1 | A.HEX | t:<L>/firmware/A.HEX\n"
                          "  DataFirmware2 | b.hex | t:<L>/firmware/b.hex\n"
                          "DataFonts | Fonts | t:<L>/fonts [sorted]\n"
                          "  DataFonts1 | Arial.ttf | t:<L>/fonts/Arial.ttf\n"
                          "  DataFonts2 | x.SFP | t:<L>/fonts/x.SFP\n"
                          "DataFormats | Formats | t:<L>/formats [sorted]\n"
                          "  DataFormats1 | X.FRM | t:<L>/formats/X.FRM\n"
                          "  DataFormats2 | x.frm | t:<L>/formats/x.frm\n"
                          "DataGraphics | Graphics | t:<L>/graphics [sorted]\n"
                          "  DataGraphics1 | logo.var | t:<L>/graphics/logo.var\n");
    // Every listed file is reachable through its Tag.
    for (const auto& [key, node] : Keys()) {
        if (!node->Parent()) continue;
        EXPECT_TRUE(std::filesystem::is_regular_file(node->Tag.Text())) << key;
    }
}

TEST_F(LibraryWindow, AMissingFolderIsCreatedAndGivesNoBranch) {
    PutFile("formats", "x.frm");
    EXPECT_TRUE(window->FillTreeObjects());
    EXPECT_TRUE(std::filesystem::is_directory(Lib("graphics")));
    EXPECT_TRUE(std::filesystem::is_directory(Lib("custom")));
    EXPECT_EQ(window->Tree.TopLevel().size(), 1u);
    EXPECT_EQ(window->ListGraphicFiles(Lib("graphics")), 0);
    // A folder that cannot be made: a file stands where its parent should be.
    testsupport::writeFile(env.Scratch() / "blocker", "x");
    EXPECT_EQ(window->ListFormatFiles((env.Scratch() / "blocker" / "formats").string()), -1);
}

TEST_F(LibraryWindow, OpeningTheLibraryMakesNoImageStore) {
    PutFile("formats", "x.frm");
    ASSERT_FALSE(std::filesystem::exists(env.Store()));
    EXPECT_TRUE(window->FillTreeObjects());
    EXPECT_FALSE(std::filesystem::exists(env.Store()));
    EXPECT_EQ(window->Tree.Find(SavedObject::PrinterMemoriesRootCaption()), nullptr);
}

TEST_F(LibraryWindow, BranchesFollowTheRights) {
    PutFile("fonts", "Arial.ttf");
    PutFile("formats", "x.frm");
    MakeStore(kExampleIndex);
    env.GrantAllBut({"DataFonts"});
    EXPECT_TRUE(window->FillTreeObjects());
    EXPECT_EQ(window->Tree.Find("DataFonts"), nullptr);
    EXPECT_NE(window->Tree.Find("DataFormats"), nullptr);
    EXPECT_NE(window->Tree.Find(SavedObject::PrinterMemoriesRootCaption()), nullptr);

    // Only printer images may be seen, and the store holds only directories: nothing counts.
    env.GrantAllBut({"DataFirmware", "DataFonts", "DataFormats", "DataGraphics", "DataCustomObj"});
    testsupport::writeFile(env.Ini(), "[FunctionGet]\r\n1=Archive\r\n");
    EXPECT_FALSE(window->FillTreeObjects());
    testsupport::writeFile(env.Ini(), kExampleIndex);
    EXPECT_TRUE(window->FillTreeObjects());
    EXPECT_EQ(window->Tree.TopLevel().size(), 1u);
}

TEST_F(LibraryWindow, OnlyImagesAndDirectoriesAreRenamed) {
    PutFile("formats", "x.frm");
    MakeStore(kExampleIndex);
    ASSERT_TRUE(window->FillTreeObjects());
    for (const std::string& key : {std::string("DataFormats"), std::string("DataFormats1"),
                                   SavedObject::PrinterMemoriesRootCaption()}) {
        window->Tree.Select(&Node(key));
        EXPECT_FALSE(window->BeforeLabelEdit()) << key;
        EXPECT_FALSE(window->AfterLabelEdit("Renamed")) << key;
    }
    const std::string image = ImageKey("Old line 1", "Data002");
    ASSERT_FALSE(image.empty());
    // A node inside an image keeps its caption too.
    window->Tree.Select(Node(image).FirstChild());
    EXPECT_FALSE(window->BeforeLabelEdit());
    EXPECT_EQ(testsupport::readFile(env.Ini()), kExampleIndex);

    // Renaming and moving need the right that deletes images and directories.
    env.GrantAllBut({"DataPrinterMemoryDelete"});
    window->Tree.Select(&Node(image));
    EXPECT_FALSE(window->BeforeLabelEdit());
    EXPECT_FALSE(window->AfterLabelEdit("Line 1 as delivered"));
    window->PressNode(&Node(image));
    EXPECT_FALSE(window->DropOnTree(&Node(SavedObject::PrinterMemoriesRootCaption())));
    EXPECT_EQ(testsupport::readFile(env.Ini()), kExampleIndex);
    env.GrantAllBut({});

    window->Tree.Select(&Node(image));
    ASSERT_TRUE(window->BeforeLabelEdit());
    EXPECT_TRUE(window->AfterLabelEdit("Line 1 as delivered"));
    const std::string index = testsupport::readFile(env.Ini());
    EXPECT_NE(index.find("1=Line 1 as delivered,Data002"), std::string::npos) << index;
    EXPECT_EQ(index.find("Old line 1"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(env.StorePath("Data002/LABEL.FRM")));

    window->Tree.Select(&Node(DirectoryKey("2019")));
    EXPECT_TRUE(window->AfterLabelEdit("2020"));
    EXPECT_NE(testsupport::readFile(env.Ini()).find("[FunctionGet\\Archive\\2020]"), std::string::npos);
}

TEST_F(LibraryWindow, ARefusedNameKeepsTheCaptionAndTheIndex) {
    MakeStore("[FunctionGet]\r\n1=Archive\r\n\r\n[FunctionGet\\Archive]\r\n1=2019\r\n2=Spare\r\n\r\n"
              "[FunctionGet\\Archive\\2019]\r\n1=Test printer,Data004\r\n");
    ASSERT_TRUE(window->FillTreeObjects());
    const std::string before = testsupport::readFile(env.Ini());
    struct Case {
        const char* node;
        const char* name;
    } cases[] = {{"Archive", "A,Data003"},
                 {"Archive", "a\\b"},
                 {"Archive", "x]"},
                 {"Archive", "   "},
                 {"2019", "spare"}};
    for (const Case& c : cases) {
        env.ui().remarks.clear();
        TreeNode& node = Node(DirectoryKey(c.node));
        window->Tree.Select(&node);
        EXPECT_FALSE(window->AfterLabelEdit(c.name)) << c.name;
        EXPECT_EQ(node.Caption(), c.node) << c.name;
        EXPECT_EQ(testsupport::readFile(env.Ini()), before) << c.name;
        EXPECT_FALSE(env.ui().remarks.empty()) << c.name;
    }
}

TEST_F(LibraryWindow, AnImageTitleThatReadsLikeIndexSyntaxSurvivesTheIndex) {
    MakeStore(kExampleIndex);
    ASSERT_TRUE(window->FillTreeObjects());
    const std::string before = testsupport::readFile(env.Ini());
    // Refused: nothing but blanks, or a control byte.
    for (const char* name : {"   ", "a\tb"}) {
        SCOPED_TRACE(name);
        window->Tree.Select(&Node(ImageKey("Test printer", "Data004")));
        EXPECT_FALSE(window->AfterLabelEdit(name));
        EXPECT_EQ(testsupport::readFile(env.Ini()), before);
    }
    // Accepted, and read back from the index as the same image in the same folder.
    for (const char* name : {"B,Data001", "x]", "[y]", "a=b"}) {
        SCOPED_TRACE(name);
        std::string current;
        for (const auto& [k, node] : Keys())
            if (SavedObject::IsNodeAPrinterMemory(node) && node->ImageFolder == "Data004") current = k;
        ASSERT_FALSE(current.empty());
        window->Tree.Select(&Node(current));
        EXPECT_TRUE(window->AfterLabelEdit(name));
        ASSERT_TRUE(window->FillTreeObjects());
        EXPECT_FALSE(ImageKey(name, "Data004").empty()) << testsupport::readFile(env.Ini());
        EXPECT_FALSE(DirectoryKey("2019").empty());
        EXPECT_FALSE(ImageKey("Line 1 before service", "Data001").empty());
    }
}

TEST_F(LibraryWindow, DropsMoveImagesAndDirectoriesInsideTheStoreOnly) {
    PutFile("formats", "x.frm");
    MakeStore(kExampleIndex);
    ASSERT_TRUE(window->FillTreeObjects());
    const std::string root = SavedObject::PrinterMemoriesRootCaption();
    auto drop = [&](const std::string& dragged, const std::string& target) {
        window->PressNode(&Node(dragged));
        window->GlobalDragging = true;
        const bool moved = window->DropOnTree(target.empty() ? nullptr : &Node(target));
        EXPECT_FALSE(window->GlobalDragging);
        EXPECT_EQ(window->DraggedNode(), nullptr);
        return moved;
    };
    const std::string unchanged = testsupport::readFile(env.Ini());
    const std::string image1 = ImageKey("Line 1 before service", "Data001");
    const std::string image3 = ImageKey("Line 2, after repair", "Data003");
    // Refused: onto another image, onto itself, a directory into its own sub-directory, a
    // library file onto the store, anything onto empty space or a library root.
    EXPECT_FALSE(drop(image1, image3));
    EXPECT_FALSE(drop(image1, image1));
    EXPECT_FALSE(drop(DirectoryKey("Archive"), DirectoryKey("2019")));
    EXPECT_FALSE(drop("DataFormats1", root));
    EXPECT_FALSE(drop(image1, ""));
    EXPECT_FALSE(drop(image1, "DataFormats"));
    EXPECT_EQ(testsupport::readFile(env.Ini()), unchanged);

    // The 2019 directory onto the store root: its section moves to the top level.
    EXPECT_TRUE(drop(DirectoryKey("2019"), root));
    const std::string index = testsupport::readFile(env.Ini());
    EXPECT_NE(index.find("[FunctionGet\\2019]\r\n1=Test printer,Data004"), std::string::npos) << index;
    EXPECT_EQ(index.find("Archive\\2019"), std::string::npos) << index;
    EXPECT_EQ(StoreText(), "Printer images\n"
                           "  2019\n"
                           "    Test printer\n"
                           "  Archive\n"
                           "    Old line 1\n"
                           "  Line 1 before service\n"
                           "  Line 2, after repair\n");

    // An image into a directory.
    EXPECT_TRUE(drop(image1, DirectoryKey("Archive")));
    EXPECT_NE(
        testsupport::readFile(env.Ini()).find("[FunctionGet\\Archive]\r\n1=Old line 1,Data002\r\n2=Line 1 "
                                              "before service,Data001"),
        std::string::npos)
        << testsupport::readFile(env.Ini());
}

TEST_F(LibraryWindow, MovesThatWouldConfuseTheIndexChangeNothing) {
    MakeStore("[FunctionGet]\r\n1=Line 1 before service,Data001\r\n2=Archive\r\n\r\n"
              "[FunctionGet\\Archive]\r\n1=Old line 1,Data002\r\n2=2019\r\n3=Old line 1\r\n4=Spare\r\n\r\n"
              "[FunctionGet\\Archive\\2019]\r\n1=Test printer,Data004\r\n2=Spare\r\n");
    ASSERT_TRUE(window->FillTreeObjects());
    // A directory by its caption and its parent's.
    auto dirIn = [&](const std::string& parent, const std::string& caption) {
        for (const auto& [key, node] : Keys())
            if (node->Caption() == caption && SavedObject::IsNodeADirectory(node) && node->Parent() &&
                node->Parent()->Caption() == parent)
                return key;
        return std::string();
    };
    const std::string root = SavedObject::PrinterMemoriesRootCaption();
    struct Case {
        const char* what;
        std::function<std::string()> dragged, target;
        bool moved;
        const char* indexHolds; // empty: the index is unchanged
    } cases[] = {
        {"an image onto a directory of its own caption", [&] { return ImageKey("Old line 1", "Data002"); },
         [&] { return dirIn("Archive", "Old line 1"); }, false, ""},
        {"a directory onto its own parent", [&] { return DirectoryKey("2019"); },
         [&] { return DirectoryKey("Archive"); }, false, ""},
        {"an image onto the directory that holds it", [&] { return ImageKey("Test printer", "Data004"); },
         [&] { return DirectoryKey("2019"); }, false, ""},
        {"an image of a directory onto the store root", [&] { return ImageKey("Test printer", "Data004"); },
         [&] { return root; }, true,
         "[FunctionGet]\r\n1=Archive\r\n2=Line 1 before service,Data001\r\n"
         "3=Test printer,Data004\r\n"},
        {"a directory onto a place that holds one of its name", [&] { return dirIn("2019", "Spare"); },
         [&] { return dirIn(root, "Archive"); }, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = testsupport::readFile(env.Ini());
        const std::string dragged = c.dragged(), target = c.target();
        ASSERT_FALSE(dragged.empty());
        ASSERT_FALSE(target.empty());
        window->PressNode(&Node(dragged));
        window->GlobalDragging = true;
        EXPECT_EQ(window->DropOnTree(&Node(target)), c.moved);
        const std::string index = testsupport::readFile(env.Ini());
        if (c.moved) {
            EXPECT_NE(index.find(c.indexHolds), std::string::npos) << index;
        } else {
            EXPECT_EQ(index, before);
        }
    }
}

TEST_F(LibraryWindow, ALevelWithoutAnyLibraryRightGetsNoWindow) {
    PutFile("formats", "x.frm");
    PutFile("fonts", "Arial.ttf");
    MakeStore(kExampleIndex);
    env.GrantAllBut(
        {"DataFirmware", "DataFonts", "DataFormats", "DataGraphics", "DataCustomObj", "DataPrinterMemory"});
    EXPECT_FALSE(window->FillTreeObjects());
    EXPECT_TRUE(window->Tree.TopLevel().empty());
}

TEST_F(LibraryWindow, ADragCarriesTheNodeKeyAndOnlyStoreNodesTakeADrop) {
    PutFile("formats", "x.frm");
    MakeStore(kExampleIndex);
    ASSERT_TRUE(window->FillTreeObjects());
    EXPECT_TRUE(window->CanHighlight(&Node(SavedObject::PrinterMemoriesRootCaption())));
    EXPECT_TRUE(window->CanHighlight(&Node(DirectoryKey("Archive"))));
    EXPECT_TRUE(window->CanHighlight(&Node(ImageKey("Old line 1", "Data002"))));
    EXPECT_FALSE(window->CanHighlight(&Node("DataFormats1")));
    EXPECT_FALSE(window->CanHighlight(Node(ImageKey("Old line 1", "Data002")).FirstChild()));
    EXPECT_FALSE(window->CanHighlight(nullptr));
    window->PressNode(&Node("DataFormats1"));
    EXPECT_EQ(window->Tree.Selected(), &Node("DataFormats1"));
    EXPECT_EQ(window->GlobalNodeDragKey, "DataFormats1");
    window->PressNode(nullptr); // empty space changes nothing
    EXPECT_EQ(window->GlobalNodeDragKey, "DataFormats1");
}

TEST_F(LibraryWindow, ARightPressKeepsTheSelectionAndShowsItsMenuALeftPressSelects) {
    PutFile("formats", "x.frm");
    ASSERT_TRUE(window->FillTreeObjects());
    window->show();
    window->TreeView->expandAll();
    QPoint fileAt;
    for (QTreeWidgetItemIterator it(window->TreeView); *it; ++it)
        if (window->TreeView->NodeOf(*it) == &Node("DataFormats1"))
            fileAt = window->TreeView->visualItemRect(*it).center();
    ASSERT_FALSE(fileAt.isNull());
    QWidget* viewport = window->TreeView->viewport();

    window->Tree.Select(&Node("DataFormats"));
    ASSERT_TRUE(window->BuildMenu());
    const std::vector<int> rootEntries = window->MenuEntries;
    QTest::mousePress(viewport, Qt::RightButton, {}, fileAt);
    EXPECT_EQ(window->Tree.Selected(), &Node("DataFormats"));
    ASSERT_NE(window->MenuRightClick, nullptr);
    EXPECT_TRUE(window->MenuRightClick->isVisible());
    EXPECT_EQ(window->MenuEntries, rootEntries) << "the selected node's menu";
    window->MenuRightClick->hide();
    QTest::mouseRelease(viewport, Qt::RightButton, {}, fileAt);

    QTest::mousePress(viewport, Qt::LeftButton, {}, fileAt);
    EXPECT_EQ(window->Tree.Selected(), &Node("DataFormats1"));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, fileAt);
}

TEST_F(LibraryWindow, PlacementWrittenAsLeftIsReadBack) {
    window->setGeometry(123, 77, 400, 300);
    window->close();
    window.reset();
    FormObjects again(env.settings, nullptr);
    again.Initialize();
    EXPECT_EQ(again.geometry(), QRect(123, 77, 400, 300));
}

} // namespace
