// Deleting from the store tree and writing the index anew from the tree.
#include "StoreTestSupport.h"
#include "platform/Profile.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using objtest::kExampleIndex;
using objtest::StoreTest;

const char* kRewriteExample = "[FunctionGet]\r\n"
                              "1=Archive\r\n"
                              "2=Line 1,Data001\r\n"
                              "\r\n"
                              "[FunctionGet\\Archive]\r\n"
                              "1=Old line 1,Data002\r\n";

class StoreEdit : public StoreTest {
  protected:
    // Queues one answer, so it has to be called before the step that asks.
    void Answer(ScriptedUi::RemarkAnswer::Action action) { env.ui().remarkAnswers.push_back({action, ""}); }
    // What Python's configparser reads from the index: "section|key=value" lines.
    std::string ReadWithConfigParser() {
        // The strict parser fails on a section or key that occurs twice, so the check also shows
        // that the index has no duplicates. Latin-1 gives every byte a character, so names outside
        // ASCII cannot stop the reading.
        const std::string script = "import configparser,sys\n"
                                   "c=configparser.RawConfigParser(strict=True)\n"
                                   "c.read(sys.argv[1], encoding='latin-1')\n"
                                   "for s in c.sections():\n"
                                   "  for k,v in c.items(s): print(s+'|'+k+'='+v)\n";
        const auto scriptFile = env.Scratch() / "read.py";
        testsupport::writeFile(scriptFile, script);
        // Error output is merged into the result, so a Python failure shows up as text in the
        // failed comparison.
        const std::string command = "python3 '" + scriptFile.string() + "' '" + env.Ini() + "' 2>&1";
        std::string out;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return "no python";
        // A line longer than the buffer arrives in pieces, which are joined again in out.
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
        return out;
    }
};

TEST_F(StoreEdit, TheRewriteExampleByteForByteAndAsTheProfileWriterWritesIt) {
    fs::create_directories(env.Store());
    // An empty parent makes this node the root. The nodes added after it name their parent by its
    // path from there.
    memory.Tree_AddNewDir(tree, "", "", "FunctionGet", "", env.Store());
    memory.Tree_AddNewDir(tree, "FunctionGet", "Data001", "", "Line 1", "");
    memory.Tree_AddNewDir(tree, "FunctionGet", "", "", "Archive", "");
    memory.Tree_AddNewDir(tree, "FunctionGet\\Archive", "Data002", "", "Old line 1", "");
    // The stale entry must be gone afterwards, which shows that the rewrite goes by the tree and
    // takes nothing from the old file.
    testsupport::writeFile(env.Ini(), "[FunctionGet]\r\n1=Stale,Data009\r\n");
    EXPECT_TRUE(memory.FileDataIni_UpdateFromTree(tree));
    EXPECT_EQ(IndexText(), kRewriteExample);
    // The same entries written one by one through the profile writer give the same bytes.
    const std::string other = (env.Scratch() / "other.ini").string();
    // Entry 2 of the first section is written last, after the Archive section exists, so the
    // profile writer has to insert it further up and not append it.
    for (const auto& [section, key, value] :
         {std::tuple<const char*, const char*, const char*>{"FunctionGet", "1", "Archive"},
          {"FunctionGet\\Archive", "1", "Old line 1,Data002"},
          {"FunctionGet", "2", "Line 1,Data001"}})
        ASSERT_TRUE(platform::profile::writeString(other, section, key, value));
    EXPECT_EQ(testsupport::readFile(other), kRewriteExample);
    EXPECT_EQ(ReadWithConfigParser(), "FunctionGet|1=Archive\n"
                                      "FunctionGet|2=Line 1,Data001\n"
                                      "FunctionGet\\Archive|1=Old line 1,Data002\n");
}

TEST_F(StoreEdit, ARenamedImageKeepsItsFolderAndAMovedDirectoryTakesItsSections) {
    MakeStore(kExampleIndex, {"Data001", "Data002", "Data003", "Data004"});
    List();
    // A new caption does not change the node's key, so nodes are still looked up under their old
    // names after a rename.
    tree.SetCaption(Node("Printer images\\Line 1 before service,Data001"), "Line 1 after service");
    // 2019 is moved out before Archive gets its new caption, so it must end up as a section
    // directly below FunctionGet and not below Old.
    tree.Move(Node("Printer images\\Archive\\2019"), &Node("Printer images"));
    tree.SetCaption(Node("Printer images\\Archive"), "Old");
    EXPECT_TRUE(memory.FileDataIni_UpdateFromTree(tree));
    EXPECT_EQ(IndexText(), "[FunctionGet]\r\n"
                           "1=2019\r\n"
                           "2=Line 1 after service,Data001\r\n"
                           "3=Line 2, after repair,Data003\r\n"
                           "4=Old\r\n"
                           "\r\n"
                           "[FunctionGet\\2019]\r\n"
                           "1=Test printer,Data004\r\n"
                           "\r\n"
                           "[FunctionGet\\Old]\r\n"
                           "1=Old line 1,Data002\r\n");
    EXPECT_EQ(ReadWithConfigParser(), "FunctionGet|1=2019\n"
                                      "FunctionGet|2=Line 1 after service,Data001\n"
                                      "FunctionGet|3=Line 2, after repair,Data003\n"
                                      "FunctionGet|4=Old\n"
                                      "FunctionGet\\2019|1=Test printer,Data004\n"
                                      "FunctionGet\\Old|1=Old line 1,Data002\n");
    // Listed again, the store shows what the tree showed.
    TreeModel again;
    // The count covers the images and not the directories: Data001 to Data004 make 4.
    EXPECT_EQ(memory.GetPrinterMemories("", "", &again, nullptr), 4);
    EXPECT_TRUE(again.Contains("Printer images\\Old\\Old line 1,Data002"));
}

TEST_F(StoreEdit, ImagesWithoutAStatusFolderKeepTheirFolderThroughARenameAndRewrite) {
    // Two images share the name Same, so their folders alone tell them apart. Both must survive
    // the rewrite.
    MakeStore("[FunctionGet]\r\n1=Faulty,Data001\r\n2=Plain,Data002\r\n3=Same,Data003\r\n4=Same,Data004\r\n",
              {"Data001", "Data002", "Data003", "Data004"});
    PutFile("Data001", "Esc_Z9.Req", objtest::Fixture("z9_error.req"));
    PutFile("Data002", "Esc_Z9.Req", objtest::Fixture("z9_ready.req"));
    List();
    // The key of a status node is the key of its image with DataStatus in front. These nodes hang
    // in the same tree, but the rewritten index below has no line for them.
    EXPECT_TRUE(Node("DataStatusPrinter images\\Faulty,Data001").Tag.Equals(static_cast<int16_t>(6117)));
    tree.SetCaption(Node("Printer images\\Faulty,Data001"), "Faulty renamed");
    EXPECT_TRUE(memory.FileDataIni_UpdateFromTree(tree));
    EXPECT_EQ(IndexText(), "[FunctionGet]\r\n"
                           "1=Faulty renamed,Data001\r\n"
                           "2=Plain,Data002\r\n"
                           "3=Same,Data003\r\n"
                           "4=Same,Data004\r\n");
    // A level without the status right has no status node under any image.
    env.GrantAllBut({"DataStatus"});
    // A fresh tree is listed after the right is taken away, while the first tree keeps its status
    // nodes. It starts from the index just rewritten, so "Faulty renamed" is already in it.
    TreeModel restricted;
    memory.GetPrinterMemories("", "", &restricted, nullptr);
    EXPECT_FALSE(restricted.Contains("DataStatusPrinter images\\Plain,Data002"));
    restricted.SetCaption(restricted.Item("Printer images\\Plain,Data002"), "Plain renamed");
    EXPECT_TRUE(memory.FileDataIni_UpdateFromTree(restricted));
    EXPECT_EQ(IndexText(), "[FunctionGet]\r\n"
                           "1=Faulty renamed,Data001\r\n"
                           "2=Plain renamed,Data002\r\n"
                           "3=Same,Data003\r\n"
                           "4=Same,Data004\r\n");
}

TEST_F(StoreEdit, ARewriteThatCannotBeDoneKeepsTheOldIndexAndSaysSo) {
    MakeStore(kExampleIndex, {});
    List();
    tree.SetCaption(Node("Printer images\\Archive"), "Old");
    // The index file itself stays writable. Without write permission on the folder, no file can be
    // created or replaced in it. The test needs an account bound by permission bits, which root is
    // not.
    fs::permissions(env.Store(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(memory.FileDataIni_UpdateFromTree(tree));
    // Given back before the checks, because a failing ASSERT leaves the test at once and would
    // leave the folder locked.
    fs::permissions(env.Store(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(IndexText(), kExampleIndex);
    // An ASSERT, since the next line reads the first remark and must not run on an empty list.
    ASSERT_EQ(env.ui().remarks.size(), 1u);
    EXPECT_NE(env.ui().remarks[0].line2.find("Cannot write"), std::string::npos);

    ::chmod(env.Ini().c_str(), 0444);
    // Now the folder is writable and the index is read-only. The rewrite must refuse here too,
    // although POSIX lets a rename replace a read-only file.
    EXPECT_FALSE(memory.FileDataIni_UpdateFromTree(tree));
    ::chmod(env.Ini().c_str(), 0644);
    EXPECT_EQ(IndexText(), kExampleIndex);
    EXPECT_EQ(env.ui().remarks.size(), 2u);
}

TEST_F(StoreEdit, NamesTheIndexCannotHoldAndFullSectionsAreRefusedWhole) {
    MakeStore(kExampleIndex, {});
    List();
    // Each name would change how the index reads: "[x]" looks like a section header, a line break
    // splits an entry in two, and an empty name leaves nothing to list.
    const std::pair<const char*, const char*> bad[] = {
        {"Printer images\\Archive", "Sneaky,Data001"}, // a directory that would read as an image
        {"Printer images\\Archive", "[x]"},
        {"Printer images\\Line 2, after repair,Data003", "two\r\nlines"},
        {"Printer images\\Archive", ""},
    };
    for (const auto& [key, caption] : bad) {
        // The old caption is put back at the end of the round, so each case has one bad name and
        // the full section further down is refused for its size alone.
        const std::string old = Node(key).Caption();
        tree.SetCaption(Node(key), caption);
        EXPECT_FALSE(memory.FileDataIni_UpdateFromTree(tree)) << caption;
        EXPECT_EQ(IndexText(), kExampleIndex) << caption;
        tree.SetCaption(Node(key), old);
    }
    EXPECT_EQ(env.ui().remarks.back().line2.find("Name not allowed") != std::string::npos, true);
    // Together with the two entries Archive already has, this makes 1002, more than one section
    // may hold.
    for (int i = 0; i < 1000; ++i) {
        TreeNode& dir =
            tree.Add("Printer images\\Archive", "extra" + std::to_string(i), "E" + std::to_string(i));
        // The nodes are added to the tree directly and not through Tree_AddNewDir, so the tag that
        // marks a directory is set by hand.
        dir.Tag = TreeTag("Directory");
    }
    EXPECT_FALSE(memory.FileDataIni_UpdateFromTree(tree));
    // The root section would still fit, but nothing is written once one section is too full.
    EXPECT_EQ(IndexText(), kExampleIndex);
    EXPECT_NE(env.ui().remarks.back().line2.find("Index full"), std::string::npos);
}

TEST_F(StoreEdit, NoRootNoRewriteAndAnEmptyRootAnEmptyIndex) {
    // The entry has number 40 with nothing before it, so listing does not reach it and the tree is
    // left without a root.
    MakeStore("[FunctionGet]\r\n40=Behind the gaps,Data001\r\n", {"Data001"});
    List();
    EXPECT_TRUE(memory.FileDataIni_UpdateFromTree(tree));
    // The rewrite reports success without touching the file. Had it written, the entry would be
    // gone or numbered 1.
    EXPECT_EQ(IndexText(), "[FunctionGet]\r\n40=Behind the gaps,Data001\r\n");
    // With a root that has no children, the tree does describe a store, an empty one, so the old
    // entry is dropped.
    memory.Tree_AddNewDir(tree, "", "", "FunctionGet", "", env.Store());
    EXPECT_TRUE(memory.FileDataIni_UpdateFromTree(tree));
    EXPECT_EQ(IndexText(), "");
}

TEST_F(StoreEdit, DeletingAnImageAsksOnceAndDeletesOnlyItsOwnFolder) {
    // Two images have the same name, so deleting by caption could hit the wrong folder.
    MakeStore("[FunctionGet]\r\n1=Same,Data001\r\n2=Same,Data002\r\n3=Other,Data003\r\n",
              {"Data001", "Data002", "Data003"});
    List();
    Select("Printer images\\Same,Data002");
    // After No the folder must still be there and the call returns false, so a caller can tell
    // that nothing was deleted.
    Answer(ScriptedUi::RemarkAnswer::No);
    EXPECT_FALSE(memory.DeletePrinterMemoryOrDirectory(true, "", tree));
    EXPECT_TRUE(Exists("Data002"));
    Answer(ScriptedUi::RemarkAnswer::Yes);
    // True as first argument makes the call ask, and each such call uses up one queued answer.
    // Tests that pass false queue none.
    EXPECT_TRUE(memory.DeletePrinterMemoryOrDirectory(true, "", tree));
    // Two calls gave two remarks, so one deletion asks one question.
    ASSERT_EQ(env.ui().remarks.size(), 2u);
    EXPECT_EQ(env.ui().remarks[1].line1, "Delete the image?");
    EXPECT_EQ(env.ui().remarks[1].line2, "Same");
    EXPECT_TRUE(Exists("Data001"));
    EXPECT_FALSE(Exists("Data002"));
    EXPECT_TRUE(Exists("Data003"));
    // The node goes with its folder, and the rewrite below then works from the reduced tree.
    EXPECT_FALSE(tree.Contains("Printer images\\Same,Data002"));
    EXPECT_TRUE(memory.FileDataIni_UpdateFromTree(tree));
    // The remaining entries are sorted and numbered again: Other gets 1 and the surviving Same
    // moves from 1 to 2.
    EXPECT_EQ(IndexText(), "[FunctionGet]\r\n1=Other,Data003\r\n2=Same,Data001\r\n");
}

TEST_F(StoreEdit, DeletingADirectoryDeletesTheImagesBelowItAtAnyDepth) {
    MakeStore(kExampleIndex, {"Data001", "Data002", "Data003", "Data004"});
    List();
    Select("Printer images\\Archive");
    // A single answer covers the directory with its content; the images below it bring no further
    // questions.
    Answer(ScriptedUi::RemarkAnswer::Yes);
    EXPECT_TRUE(memory.DeletePrinterMemoryOrDirectory(true, "", tree));
    EXPECT_EQ(env.ui().remarks.at(0).line1, "Delete the directory?");
    EXPECT_EQ(env.ui().remarks.at(0).line2, "Archive");
    EXPECT_TRUE(Exists("Data001"));
    // Data002 lies directly in Archive and Data004 one level deeper in its 2019 directory, so both
    // depths are covered.
    EXPECT_FALSE(Exists("Data002"));
    EXPECT_TRUE(Exists("Data003"));
    EXPECT_FALSE(Exists("Data004"));
    EXPECT_TRUE(memory.FileDataIni_UpdateFromTree(tree));
    // The sections of Archive and of 2019 are gone together with the entry that led to them.
    EXPECT_EQ(IndexText(),
              "[FunctionGet]\r\n1=Line 1 before service,Data001\r\n2=Line 2, after repair,Data003\r\n");
}

TEST_F(StoreEdit, DeletingTheRootOfAHostileStoreRemovesNothingOutsideIt) {
    // What follows the comma in the first two entries has path characters in it and is not taken
    // as an image folder. Such an entry is listed as a directory under its full text, which is why
    // the second section can hang an image, Data008, below the first entry.
    MakeStore("[FunctionGet]\r\n1=A,Data/../005\r\n2=X,Data..//001\r\n3=Real,Data007\r\n"
              "[FunctionGet\\A,Data/../005]\r\n1=In,Data008\r\n",
              {"Data007", "Data008", "Data001"});
    fs::create_directories(env.Scratch() / "005");
    testsupport::writeFile(env.Scratch() / "005" / "keep.txt", "outside");
    List();
    Select("Printer images");
    Answer(ScriptedUi::RemarkAnswer::Yes);
    EXPECT_TRUE(memory.DeletePrinterMemoryOrDirectory(true, "", tree));
    EXPECT_EQ(env.ui().remarks.at(0).line1, "Delete the directory?");
    // The root has no name to show, so the second line of the question is empty.
    EXPECT_EQ(env.ui().remarks.at(0).line2, "");
    EXPECT_TRUE(env.SentinelIntact());
    EXPECT_EQ(testsupport::readFile(env.Scratch() / "005" / "keep.txt"), "outside");
    EXPECT_FALSE(Exists("Data007"));
    // Reached through the directory entry A, one level below the root.
    EXPECT_FALSE(Exists("Data008"));
    EXPECT_TRUE(Exists("Data001")); // named by no image entry
    // Deleting the root takes the index file along with the images.
    EXPECT_FALSE(fs::exists(env.Ini()));
    // The root node itself is removed too, which leads to the case without a root below.
    EXPECT_EQ(tree.Count(), 0u);
    // With the root gone, the rewrite leaves the store alone.
    EXPECT_TRUE(memory.FileDataIni_UpdateFromTree(tree));
    // The rewrite returns true but must not create the index again.
    EXPECT_FALSE(fs::exists(env.Ini()));
}

TEST_F(StoreEdit, DeletingTheHostileDirectoriesRemovesNothingOutsideTheStore) {
    // Data001 and Data005 exist in the store but belong to no image entry. They show that the
    // digits of an odd entry are not matched to a folder of similar name.
    MakeStore("[FunctionGet]\r\n1=A,Data/../005\r\n2=X,Data..//001\r\n", {"Data001", "Data005"});
    fs::create_directories(env.Scratch() / "005");
    testsupport::writeFile(env.Scratch() / "005" / "keep.txt", "outside");
    List();
    // The key holds the whole entry with its comma, as for a directory of that name.
    for (const char* key : {"Printer images\\A,Data/../005", "Printer images\\X,Data..//001"}) {
        Select(key);
        // Deleting succeeds although there is no folder to remove, because the entry is a
        // directory without images.
        EXPECT_TRUE(memory.DeletePrinterMemoryOrDirectory(false, "", tree)) << key;
    }
    EXPECT_TRUE(env.SentinelIntact());
    EXPECT_TRUE(fs::exists(env.Scratch() / "005" / "keep.txt"));
    EXPECT_TRUE(Exists("Data001"));
    EXPECT_TRUE(Exists("Data005"));
}

TEST_F(StoreEdit, OnlyTheStoresOwnNodesCanBeDeleted) {
    MakeStore("[FunctionGet]\r\n1=Line 1,Data001\r\n", {"Data001"});
    PutFile("Data001", "Esc_Z9.Req", objtest::Fixture("z9_ready.req"));
    List();
    // The status node belongs to an image but is not the image, so the call must refuse it and
    // must not fall back to the folder of its parent.
    Select("DataStatusPrinter images\\Line 1,Data001");
    EXPECT_FALSE(memory.DeletePrinterMemoryOrDirectory(false, "", tree));
    EXPECT_TRUE(Exists("Data001"));
    // With nothing selected there is nothing to delete, and the call returns false.
    tree.Select(nullptr);
    EXPECT_FALSE(memory.DeletePrinterMemoryOrDirectory(false, "", tree));
}

} // namespace
