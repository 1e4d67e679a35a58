// Listing a store into a tree and into a list box, the saved replies under an image, new
// directories, wanted mode and the properties seam.
#include "StoreTestSupport.h"
#include "app/objects/DataIni.h"

#include <sys/stat.h>

namespace {

using objtest::kExampleIndex;
using objtest::StoreTest;

using StoreList = StoreTest;

TEST_F(StoreList, TheExampleIndexAsATreeRootAlphabeticalDirectoriesInKeyOrder) {
    MakeStore(kExampleIndex, {"Data001", "Data002", "Data003", "Data004"});
    EXPECT_EQ(List(), 4);
    EXPECT_EQ(memory.Global_GetPrinterMemoriesAndDir, 5);
    EXPECT_EQ(TreeText(),
              "Printer images | Printer images | t:<S> [sorted]\n"
              "  Printer images\\Archive | Archive | t:Directory\n"
              "    Printer images\\Archive\\Old line 1,Data002 | Old line 1 | t:Memory\n"
              "    Printer images\\Archive\\2019 | 2019 | t:Directory\n"
              "      Printer images\\Archive\\2019\\Test printer,Data004 | Test printer | t:Memory\n"
              "  Printer images\\Line 1 before service,Data001 | Line 1 before service | t:Memory\n"
              "  Printer images\\Line 2, after repair,Data003 | Line 2, after repair | t:Memory\n");
    EXPECT_TRUE(tree.Find("Printer images")->Expanded());
    EXPECT_EQ(Node("Printer images\\Archive\\2019\\Test printer,Data004").ImageFolder, "Data004");
}

TEST_F(StoreList, TheExampleIndexAsAListBoxOneItemPerImage) {
    // No image folder is made: the items come from the index alone.
    MakeStore(kExampleIndex, {});
    ImageList list;
    // The result is 0 although four items are added, so it must not be read as the number of items
    // in the list box.
    EXPECT_EQ(memory.GetPrinterMemories("", "", nullptr, &list), 0);
    // The items follow the walk: the two images below Archive (key 2) come before the root entry
    // with key 3. Each keeps its folder name, which tells images with equal titles apart.
    EXPECT_EQ(list.Items, (std::vector<std::string>{"Line 1 before service,Data001", "Old line 1,Data002",
                                                    "Test printer,Data004", "Line 2, after repair,Data003"}));
    EXPECT_EQ(list.Tag, env.Store());
}

TEST_F(StoreList, EmptyIndexesShowNoRoot) {
    // Three ways of having nothing to show: no section, a section without entries, and an entry
    // that the walk does not reach because 31 gaps precede it. The root node is left out in each
    // case.
    for (const char* index : {"", "[FunctionGet]\r\n", "[FunctionGet]\r\n32=Behind the gaps,Data001\r\n"}) {
        TreeModel fresh;
        MakeStore(index, {});
        EXPECT_EQ(memory.GetPrinterMemories("", "", &fresh, nullptr), 0) << index;
        EXPECT_EQ(fresh.Count(), 0u) << index;
    }
}

TEST_F(StoreList, AStoreWithoutIndexGetsAnEmptyOneInTreeModeOnly) {
    // Nothing has been prepared here, so the listing itself has to create the store and its index.
    EXPECT_EQ(List(), 0);
    EXPECT_TRUE(std::filesystem::exists(env.Ini()));
    EXPECT_EQ(IndexText(), "");
    EXPECT_EQ(tree.Count(), 0u);
}

TEST_F(StoreList, AListBoxReadsOnlyAndLeavesAFolderWithoutIndexAsItIs) {
    const auto folder = env.Scratch() / "import";
    std::filesystem::create_directories(folder / "Data001");
    testsupport::writeFile(folder / "Data001" / "Esc_Z9.Req", "reply");
    testsupport::writeFile(folder / "notes.txt", "x");
    // Taken before the calls so that the comparison below catches a file that is added, changed or
    // removed, such as an index created on the way.
    const auto before = objtest::Snapshot(folder);
    ImageList list;
    EXPECT_EQ(memory.GetPrinterMemories("", folder.string(), nullptr, &list), 0);
    // The section is an output parameter that needs a named object; the dereferenced unique_ptr
    // supplies one that lives until the end of the statement. A missing folder counts as nothing
    // to list, not as a failure, and is not created.
    EXPECT_FALSE(memory.GetPrinterMemoriesDetails(*std::make_unique<std::string>(),
                                                  (folder / "missing").string(), nullptr, &list, "", ""));
    EXPECT_TRUE(list.Items.empty());
    EXPECT_EQ(objtest::Snapshot(folder), before);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST_F(StoreList, AStoreThatCannotBeMadeIsReported) {
    testsupport::writeFile(env.Scratch() / "file", "x");
    std::string section;
    // True means that the store could not be prepared. The section name is filled in all the same.
    EXPECT_TRUE(memory.GetPrinterMemoriesDetails(section, (env.Scratch() / "file" / "s").string(), &tree,
                                                 nullptr, "", ""));
    EXPECT_EQ(section, "FunctionGet");
}

TEST_F(StoreList, SavedRepliesGoUnderTheirImageWithTheImageKeyAsPrefix) {
    // Both images have the same title, so their nodes differ by the folder name in the key alone.
    // The reply nodes carry that image key behind their own name; without it the two status nodes
    // would claim the same key.
    MakeStore("[FunctionGet]\r\n1=Line 1,Data001\r\n2=Line 1,Data002\r\n", {"Data001", "Data002"});
    PutFile("Data001", "Esc_Z9.Req", objtest::Fixture("z9_ready.req"));
    PutFile("Data001", "esc_zh.req", objtest::Fixture("zh_objects.req")); // another system's spelling
    // An image lists the objects whose files it holds. The graphic appears because of this file,
    // while the fonts named in the same reply have no file here and get no folder.
    PutFile("Data001", "logo.var", "graphic");
    PutFile("Data002", "Esc_Z9.Req", objtest::Fixture("z9_error.req"));
    PutFile("Data002", "Esc_ZY.Req", objtest::Fixture("zy.req"));
    // Withholding this one right removes the whole printer branch, which keeps the expected text
    // to status, objects and variables.
    env.GrantAllBut({"DataThePrinter"});
    EXPECT_EQ(List(), 2);
    EXPECT_EQ(TreeText(),
              "Printer images | Printer images | t:<S> [sorted]\n"
              "  Printer images\\Line 1,Data001 | Line 1 | t:Memory\n"
              "    DataStatusPrinter images\\Line 1,Data001 |  Status: Ready | t:<S>/Data001 [sorted]\n"
              "      DataCurrentFormatPrinter images\\Line 1,Data001 | Current format: FORMAT1 | -\n"
              "    DataFormatsPrinter images\\Line 1,Data001 | Formats | t:<S>/Data001 [sorted]\n"
              "      DataFormats01Printer images\\Line 1,Data001 | LABEL | t:<S>/Data001/LABEL.FRM\n"
              "    DataGraphicsPrinter images\\Line 1,Data001 | Graphics | t:<S>/Data001 [sorted]\n"
              "      DataGraphics02Printer images\\Line 1,Data001 | logo | t:<S>/Data001/logo.var\n"
              "  Printer images\\Line 1,Data002 | Line 1 | t:Memory\n"
              "    DataStatusPrinter images\\Line 1,Data002 |  Status: Printer error | n:6117 [sorted]\n"
              "      DataStatusPrinter images\\Line 1,Data00217 | E01 Ribbon out | -\n"
              "      DataStatusPrinter images\\Line 1,Data00232 | E02 Head open | -\n"
              "    DataMecaVariablesPrinter images\\Line 1,Data002 | Mechanical variables | "
              "t:<S>/Data002/Esc_ZY.Req "
              "[sorted]\n"
              "      OFFSETPrinter images\\Line 1,Data002 | OFFSET: 12 | t:DataMecaVariables\n"
              "      SPEEDPrinter images\\Line 1,Data002 | SPEED: 9 | t:DataMecaVariables\n");
}

TEST_F(StoreList, HostileRequestFilesGiveNoNodeAndNoPathOutsideTheImage) {
    MakeStore("[FunctionGet]\r\n1=Line 1,Data001\r\n", {"Data001"});
    const std::string esc = "\x1b";
    // Each name holds something that cannot be part of a plain file name here: a way up, an
    // absolute path, a control character, a backslash or a drive colon. None of them may become a
    // node.
    PutFile("Data001", "Esc_ZH.Req",
            "../../f4\r\n/tmp/f6\r\n" + std::string("na") + esc + "me3\r\n..\\x4\r\nC:x6\r\nOK\r\n");
    // These files lie outside the image folder, so a name that was followed upwards could find a
    // real file and show up as a node. Both spellings are there because object files are found
    // regardless of case.
    testsupport::writeFile(env.Scratch() / "f.FRM", "outside");
    testsupport::writeFile(env.Scratch() / "F.FRM", "outside");
    EXPECT_EQ(List(), 1);
    const TreeNode& image = Node("Printer images\\Line 1,Data001");
    EXPECT_TRUE(image.Children().empty());
    const std::string inside = env.StorePath("Data001");
    // A std::function and not auto, because the lambda calls itself for the children. Each text
    // Tag with a slash must be the store itself, as on the root, or begin with the image folder.
    std::function<void(const TreeNode&)> check = [&](const TreeNode& node) {
        if (node.Tag.IsText() && node.Tag.Text().find('/') != std::string::npos) {
            EXPECT_TRUE(node.Tag.Text() == env.Store() || node.Tag.Text().rfind(inside, 0) == 0)
                << node.Tag.Text();
        }
        for (const auto& child : node.Children())
            check(*child);
    };
    for (const auto& top : tree.TopLevel())
        check(*top);
}

TEST_F(StoreList, ValuesFromElsewhereThatAreNoImageEntriesListAsDirectories) {
    // What follows the last comma has to be a proper image folder name. The first two values fail
    // that test, so they are listed whole, comma included, as directories, and one image is
    // counted.
    MakeStore("[FunctionGet]\r\n1=A,Data/../005\r\n2=X,Data..//001\r\n3=Ok,Data006\r\n", {"Data006"});
    EXPECT_EQ(List(), 1);
    EXPECT_TRUE(SavedObject::IsNodeADirectory(tree.Find("Printer images\\A,Data/../005")));
    EXPECT_TRUE(SavedObject::IsNodeADirectory(tree.Find("Printer images\\X,Data..//001")));
}

TEST_F(StoreList, AnImageWhoseKeyIsTakenIsNeitherCountedNorGivenReplies) {
    // The title in key 2 contains a backslash, so its node key, Printer images\a\b,Data002, equals
    // that of image b inside directory a. The walk goes into a first and b takes the key; the
    // later entry is dropped, leaving a count of 1.
    MakeStore("[FunctionGet]\r\n1=a\r\n2=a\\b,Data002\r\n[FunctionGet\\a]\r\n1=b,Data002\r\n", {"Data002"});
    PutFile("Data002", "Esc_ZY.Req", objtest::Fixture("zy.req"));
    EXPECT_EQ(List(), 1);
    EXPECT_EQ(Node("Printer images\\a\\b,Data002").Caption(), "b");
    // One child shows that the replies were added once. A second pass for the dropped entry would
    // have worked on the same node.
    EXPECT_EQ(Node("Printer images\\a\\b,Data002").Children().size(), 1u);
}

TEST_F(StoreList, WantedModeAddsOnlyThatImageUnderItsDirectory) {
    MakeStore(kExampleIndex, {});
    EXPECT_EQ(List(), 4);
    // The value is written as it stands, so a text with a folder name at its end makes an image
    // entry and not a directory.
    ASSERT_EQ(memory.FileDataIni_Add_NewDir("FunctionGet\\Archive\\2019", "New save,Data005", ""),
              ClassPrinterMemory::IndexWrite::Written);
    std::string section;
    EXPECT_FALSE(memory.GetPrinterMemoriesDetails(section, "", &tree, nullptr, "New save", "Data005"));
    EXPECT_TRUE(tree.Contains("Printer images\\Archive\\2019\\New save,Data005"));
    // The full listing made seven nodes: the root, two directories and four images. The wanted
    // image is the eighth, so nothing else was added again.
    EXPECT_EQ(tree.Count(), 8u);
    // A store whose tree has no root yet: the image has no parent and is not added.
    TreeModel empty;
    memory.Global_GetPrinterMemoriesAndDir = 0;
    memory.GetPrinterMemoriesDetails(section, "", &empty, nullptr, "New save", "Data005");
    EXPECT_EQ(empty.Count(), 0u);
}

TEST_F(StoreList, NewDirectoriesTakeTheNextFreeNameAndTheFirstFreeKey) {
    MakeStore("[FunctionGet]\r\n1=Line 1,Data001\r\n", {"Data001"});
    List();
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(memory.Tree_AddNewDir(tree, "Printer images", "", "", "", ""));
    // The caption changes but the node key and the index entry do not, so the old name remains in
    // use and the next directory gets number 2.
    tree.SetCaption(Node("Printer images\\_New directory  0"), "Renamed");
    // The index name of the root is accepted as well as its caption.
    EXPECT_TRUE(memory.Tree_AddNewDir(tree, "FunctionGet", "", "", "", ""));
    EXPECT_TRUE(SavedObject::IsNodeADirectory(tree.Find("Printer images\\_New directory  2")));
    const auto root = DataIni::WalkSection(env.Ini(), "FunctionGet");
    ASSERT_EQ(root.size(), 4u);
    EXPECT_EQ(root[1].value, "_New directory  0");
    EXPECT_EQ(root[3].value, "_New directory  2");
    // Under a directory the index section comes from the captions of the tree.
    EXPECT_TRUE(memory.Tree_AddNewDir(tree, "Printer images\\_New directory  0", "", "", "", ""));
    // The parent is addressed by its unchanged key, yet the section is built from its new caption,
    // Renamed. The number starts again at 0 because names have to differ within one directory
    // only.
    EXPECT_EQ(DataIni::WalkSection(env.Ini(), "FunctionGet\\Renamed").at(0).value, "_New directory  0");
}

TEST_F(StoreList, ANewDirectoryInAFullSectionIsRefusedWithAMessage) {
    std::string full = "[FunctionGet]\r\n";
    for (int k = 1; k <= 999; ++k)
        full += std::to_string(k) + "=Dir " + std::to_string(k) + "\r\n";
    MakeStore(full, {});
    List();
    const std::size_t before = tree.Count();
    // The refusal must leave tree and index in step, so both are compared with their state before
    // the call.
    EXPECT_FALSE(memory.Tree_AddNewDir(tree, "Printer images", "", "", "", ""));
    EXPECT_EQ(tree.Count(), before);
    EXPECT_EQ(IndexText(), full);
    ASSERT_FALSE(env.ui().remarks.empty());
    EXPECT_EQ(env.ui().remarks.back().line2, "Index full");
}

TEST_F(StoreList, PropertiesGoThroughTheSeamWithTheNodesOwnFolder) {
    MakeStore("[FunctionGet]\r\n1=Same,Data001\r\n2=Same,Data002\r\n3=Archive\r\n", {"Data001", "Data002"});
    List();
    std::vector<std::string> shown;
    // The opener is shared state outside the fixture. The former one is kept and put back before
    // the test ends, since the lambda refers to the local list of shown entries.
    auto previous =
        StoreProperties::SetOpener([&](const std::string& kind, const std::string& a, const std::string& b) {
            shown.push_back(kind + "|" + a + "|" + b);
        });
    for (const char* key : {"Printer images\\Same,Data002", "Printer images\\Archive", "Printer images"}) {
        Select(key);
        memory.PropertiesPrinterMemoryOrDirectory(tree);
    }
    StoreProperties::SetOpener(previous);
    // The node's own folder is passed on: a search by the title "Same" would have given Data001
    // for the second image. A directory has no folder of its own and gets the store, and the root
    // passes the store with an empty last argument.
    EXPECT_EQ(shown, (std::vector<std::string>{"*.*|Same|" + env.StorePath("Data002"),
                                               "*.*|Archive|" + env.Store(), "*.*|" + env.Store() + "|"}));
}

} // namespace
