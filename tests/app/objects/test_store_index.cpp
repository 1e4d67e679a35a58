// The store folder and its index: creation, the first free image folder and key, the walk of a
// section with its gap rule, the search by title and the names of new directories.
#include "ObjectsTestSupport.h"
#include "app/objects/ClassPrinterMemory.h"
#include "app/objects/DataIni.h"
#include "app/objects/SavedObject.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const char* kExampleIndex = "[FunctionGet]\r\n"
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

class StoreIndex : public ::testing::Test {
  protected:
    // Declared before memory, which keeps a pointer to env.settings: members are destroyed in
    // reverse order, so the settings outlive the object that refers to them.
    objtest::Env env;
    ClassPrinterMemory memory;
    void SetUp() override { memory.Initialize_All(env.settings, "test"); }
    // The folder is made first because a test may write its index before any call has created the
    // store. A second call in the same test replaces the whole index.
    void WriteIndex(const std::string& text) {
        fs::create_directories(env.Store());
        testsupport::writeFile(env.Ini(), text);
    }
};

TEST_F(StoreIndex, InitializeAllSetsUpTheInstance) {
    EXPECT_EQ(memory.LocalSettings, &env.settings);
    EXPECT_EQ(memory.LocalComm, nullptr);
    EXPECT_EQ(memory.GlobalNetworkPrinter, 0);
    EXPECT_EQ(memory.GlobalName, "test");
}

TEST_F(StoreIndex, AnEmptyStoreGetsItsFolderAndAnEmptyIndexAndAnIndexIsNeverEmptied) {
    // Starts with a value of its own to show that the call overwrites it with the store it used.
    std::string used = "x";
    EXPECT_EQ(memory.PrepareWorkingFullFileName_FromPrinter(used, ""), env.Ini());
    EXPECT_EQ(used, env.Store());
    EXPECT_EQ(testsupport::readFile(env.Ini()), "");
    testsupport::writeFile(env.Ini(), kExampleIndex);
    // This call meets a filled index. It may create a missing one but must leave the bytes of an
    // existing one alone.
    memory.PrepareWorkingFullFileName_FromPrinter(used, env.Store());
    EXPECT_EQ(testsupport::readFile(env.Ini()), kExampleIndex);
    // An export store given by the caller is used instead of the configured one.
    const std::string other = (env.Scratch() / "export" / "deep").string();
    EXPECT_EQ(memory.PrepareWorkingFullFileName_FromPrinter(used, other), other + "/data.ini");
    EXPECT_EQ(used, other);
}

TEST_F(StoreIndex, AStoreThatCannotBeMadeGivesNoIndex) {
    // A plain file stands where a parent folder is needed, so making "s" below it fails whatever
    // the permissions are.
    testsupport::writeFile(env.Scratch() / "afile", "x");
    std::string used;
    EXPECT_EQ(memory.PrepareWorkingFullFileName_FromPrinter(used, (env.Scratch() / "afile" / "s").string()),
              "");
    // The folder name is handed back on success alone, so the caller's old value must survive the
    // failure.
    std::string sub = "kept";
    EXPECT_EQ(memory.Find_FullPathSubDir_Data(sub, (env.Scratch() / "afile" / "s").string()), "");
    EXPECT_EQ(sub, "kept");
}

TEST_F(StoreIndex, TheFirstFreeImageFolderSkipsFoldersOnDiskAndNumbersTheIndexNames) {
    std::string sub;
    EXPECT_EQ(memory.Find_FullPathSubDir_Data(sub, ""), env.StorePath("Data001"));
    EXPECT_EQ(sub, "Data001");
    fs::create_directories(env.StorePath("Data001"));
    fs::create_directories(env.StorePath("Data003"));
    // The lowest free number wins, not the one after the highest: with 1 and 3 on disk the answer
    // is 2.
    EXPECT_EQ(memory.Find_FullPathSubDir_Data(sub, ""), env.StorePath("Data002"));
    // Named by the index (in any section, any case, even behind gaps), Data002 stays free.
    testsupport::writeFile(env.Ini(), "[FunctionGet\\Far]\r\n40=Old,data002\r\n");
    // Folders 1 and 3 are on disk and 2 is named in the index, so 4 is next. Key 40 lies behind 39
    // gaps, where WalkSection would already have stopped, so this lookup cannot depend on that
    // walk.
    EXPECT_EQ(memory.Find_FullPathSubDir_Data(sub, ""), env.StorePath("Data004"));
    EXPECT_EQ(sub, "Data004");
    // A file of that name is no free folder either.
    testsupport::writeFile(env.StorePath("Data004"), "");
    EXPECT_EQ(memory.Find_FullPathSubDir_Data(sub, ""), env.StorePath("Data005"));
}

TEST_F(StoreIndex, AllNineHundredNinetyNineFoldersTakenGivesNothing) {
    // Folder numbers run from 1 to 999. With each of them on disk the lookup must fail with an
    // empty path and not go on to 1000.
    for (int16_t n = 1; n <= 999; ++n)
        fs::create_directories(env.StorePath(SavedObject::MakeDataDirName(n)));
    std::string sub = "kept";
    EXPECT_EQ(memory.Find_FullPathSubDir_Data(sub, ""), "");
    EXPECT_EQ(sub, "kept");
}

TEST_F(StoreIndex, NewEntriesTakeTheFirstFreeKeyAndAFullSectionIsReported) {
    // Key 2 is present but empty, which counts as free: C takes 2, then D finds 1 to 3 in use and
    // takes 4. The section of directory A does not exist yet and comes into being with its first
    // entry.
    WriteIndex("[FunctionGet]\r\n1=A\r\n2=\r\n3=B,Data001\r\n");
    EXPECT_EQ(memory.FileDataIni_Add_NewDir("FunctionGet", "C", ""), ClassPrinterMemory::IndexWrite::Written);
    EXPECT_EQ(memory.FileDataIni_Add_NewDir("FunctionGet", "D", ""), ClassPrinterMemory::IndexWrite::Written);
    EXPECT_EQ(memory.FileDataIni_Add_NewDir("FunctionGet\\A", "E", ""),
              ClassPrinterMemory::IndexWrite::Written);
    const auto root = DataIni::WalkSection(env.Ini(), "FunctionGet");
    ASSERT_EQ(root.size(), 4u);
    EXPECT_EQ(root[1].value, "C");
    EXPECT_EQ(root[3].key, 4);
    EXPECT_EQ(root[3].value, "D");
    // Section names are matched without regard to case, which is why this lower-case spelling
    // finds the entry.
    EXPECT_EQ(DataIni::WalkSection(env.Ini(), "functionget\\a").at(0).value, "E");

    std::string full = "[FunctionGet]\r\n";
    for (int k = 1; k <= 999; ++k)
        full += std::to_string(k) + "=Dir " + std::to_string(k) + "\r\n";
    WriteIndex(full);
    // A refused entry must leave the index as it was, hence the comparison of the whole text that
    // follows.
    EXPECT_EQ(memory.FileDataIni_Add_NewDir("FunctionGet", "One more", ""),
              ClassPrinterMemory::IndexWrite::IndexFull);
    EXPECT_EQ(testsupport::readFile(env.Ini()), full);
}

TEST_F(StoreIndex, TheWalkEndsAtTheThirtyFirstGap) {
    std::string text = "[FunctionGet]\r\n";
    // Keys 1 to 31 are missing, so the gap at 31 is the thirty-first and ends the walk just before
    // key 32.
    for (int k = 32; k <= 41; ++k)
        text += std::to_string(k) + "=Behind " + std::to_string(k) + "\r\n";
    text += "[FunctionGet\\Gaps]\r\n2=two\r\n5=\r\n31=thirty-one\r\n32=thirty-two\r\n33=thirty-three\r\n"
            "01=not a key\r\n2=second spelling\r\n";
    WriteIndex(text);
    EXPECT_TRUE(DataIni::WalkSection(env.Ini(), "FunctionGet").empty());
    const auto gaps = DataIni::WalkSection(env.Ini(), "FunctionGet\\Gaps");
    // Keys 1 and 3 to 30 (5 is empty) are 29 gaps, so 31, 32 and 33 are still read; "01" is
    // no key, and the second spelling of 2 is not seen.
    ASSERT_EQ(gaps.size(), 4u);
    EXPECT_EQ(gaps[0].value, "two");
    EXPECT_EQ(gaps[3].key, 33);
    WriteIndex("[FunctionGet]\r\n32=After thirty-one gaps\r\n");
    EXPECT_TRUE(DataIni::WalkSection(env.Ini(), "FunctionGet").empty());
    // With one gap fewer, 30, key 31 is still read. Together with the case before it this pins the
    // limit from both sides.
    WriteIndex("[FunctionGet]\r\n31=After thirty gaps\r\n");
    EXPECT_EQ(DataIni::WalkSection(env.Ini(), "FunctionGet").size(), 1u);
}

TEST_F(StoreIndex, TheSearchByTitleIsExactAndDepthFirst) {
    WriteIndex(kExampleIndex);
    // The last three titles find nothing for different reasons: the case differs, the entry is a
    // directory without an image folder, and there is no such entry.
    const std::pair<const char*, std::string> cases[] = {
        {"Line 1 before service", env.StorePath("Data001")},
        {"Test printer", env.StorePath("Data004")},
        {"Old line 1", env.StorePath("Data002")},
        {"Line 2, after repair", env.StorePath("Data003")},
        {"line 1 before service", ""},
        {"Archive", ""},
        {"Missing", ""},
    };
    for (const auto& [title, folder] : cases)
        EXPECT_EQ(memory.FindPrinterMemoryFullDirectory(title, "", ""), folder) << title;
    // The start is given as a caption path and stands for the section FunctionGet\Archive. The
    // search goes on below it, into 2019.
    EXPECT_EQ(memory.FindPrinterMemoryFullDirectory("Test printer", "Printer images\\Archive", ""),
              env.StorePath("Data004"));
    // The image exists, but in the root above the start, and the search does not go upwards.
    EXPECT_EQ(memory.FindPrinterMemoryFullDirectory("Line 1 before service", "Printer images\\Archive", ""),
              "");
    // First match in walk order: the image inside Archive comes before the later root entry.
    WriteIndex(
        "[FunctionGet]\r\n1=Archive\r\n2=Same,Data005\r\n[FunctionGet\\Archive]\r\n1=Same,Data006\r\n");
    EXPECT_EQ(memory.FindPrinterMemoryFullDirectory_Recursive("Same", "", ""), env.StorePath("Data006"));
}

TEST_F(StoreIndex, ADirectoryNamedOverAndOverIsSearchedOnce) {
    // Each level names the next twice: walked naively this doubles at every level.
    std::string text;
    std::string section = "FunctionGet";
    // Because case is ignored, "a" and "A" lead to the same section, so a walk that forgot where
    // it had been would follow three branches at each of 40 levels. No time is measured: such a
    // walk would show as a test that does not come to an end.
    for (int depth = 0; depth < 40; ++depth) {
        text += "[" + section + "]\r\n1=a\r\n2=a\r\n3=A\r\n";
        section += "\\a";
    }
    WriteIndex(text);
    EXPECT_EQ(memory.FindPrinterMemoryFullDirectory("nothing", "", ""), "");
}

TEST_F(StoreIndex, NewDirectoryNamesAndTheFolderOfATag) {
    int16_t counter = 0;
    // The name carries the counter as it was before the call, which then adds one, so two calls
    // move it from 0 to 2.
    EXPECT_EQ(memory.GenerateNewDirName(counter), "_New directory  0");
    EXPECT_EQ(memory.GenerateNewDirName(counter), "_New directory  1");
    EXPECT_EQ(counter, 2);
    counter = -3;
    // A negative counter gives the name without a number, and here it comes back as -1, not as -2.
    EXPECT_EQ(memory.GenerateNewDirName(counter), "_New directory");
    EXPECT_EQ(counter, -1);
    // The folder is the part after the last slash or backslash; a tag with neither gives an empty
    // text.
    EXPECT_EQ(ClassPrinterMemory::Tree_ExtractDataXXXFromTag("/store/Data007"), "Data007");
    EXPECT_EQ(ClassPrinterMemory::Tree_ExtractDataXXXFromTag("C:\\Store\\Data001"), "Data001");
    EXPECT_EQ(ClassPrinterMemory::Tree_ExtractDataXXXFromTag("Data001"), "");
}

} // namespace
