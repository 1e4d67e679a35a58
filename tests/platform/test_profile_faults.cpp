// Faults a hostile or careless caller could reach: each test is named by the behaviour that
// must hold.
#include "platform/Profile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

class ProfileNames : public ::testing::Test {
  protected:
    TempDir dir;
    const std::string file = (dir / "f.ini").string();
};

// A key written as ";Key" would read back as a comment: the value would be lost while the
// write said it was stored.
TEST_F(ProfileNames, KeyStartingWithSemicolonIsRefusedNotLost) {
    ASSERT_TRUE(profile::writeString(file, "S", "A", "1"));
    const std::string before = readFile(file);
    EXPECT_FALSE(profile::writeString(file, "S", ";Key", "value"));
    EXPECT_FALSE(profile::writeString(file, "S", "  ;Key", "value"));
    EXPECT_EQ(readFile(file), before);
    // Inside a name, or in a section name, it is an ordinary character.
    ASSERT_TRUE(profile::writeString(file, "S", "Key;2", "v2"));
    ASSERT_TRUE(profile::writeString(file, ";T", "K", "v3"));
    EXPECT_EQ(profile::readString(file, "S", "Key;2", ""), "v2");
    EXPECT_EQ(profile::readString(file, ";T", "K", ""), "v3");
}

// A name with blanks around it is the same name as without them, on every path.
TEST_F(ProfileNames, NamesWithOuterBlanksAreTheSameNamesOnEveryPath) {
    ASSERT_TRUE(profile::writeString(file, "  Main ", " Key\t", "1"));
    EXPECT_EQ(profile::readString(file, "Main", "Key", ""), "1");
    EXPECT_EQ(profile::readString(file, " Main  ", "  Key ", ""), "1");
    EXPECT_EQ(profile::readInt(file, "\tMain", "Key ", 0), 1);
    // Further writes replace the value instead of adding copies of the section or key.
    ASSERT_TRUE(profile::writeString(file, " Main ", " Key ", "2"));
    ASSERT_TRUE(profile::writeString(file, "Main", "Key", "3"));
    ASSERT_TRUE(profile::writeString(file, "\tmain", "key  ", "4"));
    EXPECT_EQ(readFile(file), "[Main]\r\nKey=4\r\n");
    EXPECT_TRUE(profile::sectionExists(file, " Main "));
    EXPECT_EQ(profile::keyNames(file, " MAIN "), (std::vector<std::string>{"Key"}));
    ASSERT_TRUE(profile::deleteKey(file, " Main", "Key "));
    EXPECT_EQ(profile::readString(file, "Main", "Key", "gone"), "gone");
    ASSERT_TRUE(profile::writeString(file, "Main", "Other", "x"));
    ASSERT_TRUE(profile::deleteSection(file, " main "));
    EXPECT_TRUE(profile::sectionNames(file).empty());
}

// "true" from deleteKey means no read finds the key any more.
TEST_F(ProfileNames, DeleteKeyRemovesEveryCopyOfTheKey) {
    writeFile(file, "[S]\r\nA=1\r\nB=keep\r\na = 2\r\n[T]\r\nA=other section\r\n[s]\r\nA=3\r\n");
    ASSERT_TRUE(profile::deleteKey(file, "S", "A"));
    EXPECT_EQ(profile::readString(file, "S", "A", "gone"), "gone");
    EXPECT_EQ(profile::readString(file, "S", "B", ""), "keep");
    EXPECT_EQ(profile::readString(file, "T", "A", ""), "other section");
    EXPECT_EQ(readFile(file), "[S]\r\nB=keep\r\n[T]\r\nA=other section\r\n[s]\r\n");
}

// A file that is there but cannot be read is not replaced by a file holding one value.
TEST_F(ProfileNames, UnreadableFileIsNotOverwritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    writeFile(file, "[S]\r\nA=1\r\n");
    ASSERT_EQ(::chmod(file.c_str(), 0200), 0);
    EXPECT_FALSE(profile::writeString(file, "S", "B", "2"));
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    EXPECT_EQ(readFile(file), "[S]\r\nA=1\r\n");
}

// A pipe or a folder given as a profile reads as a missing file, at once.
TEST_F(ProfileNames, PipeOrFolderReadsAsMissingFileWithoutWaiting) {
    const std::string fifo = (dir / "pipe.ini").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(profile::readString(fifo, "S", "A", "dflt"), "dflt");
    EXPECT_TRUE(profile::sectionNames(dir.str()).empty());
    EXPECT_EQ(profile::readString(dir.str(), "S", "A", "dflt"), "dflt");
}

// Repeated sections and keys: reads and lists see the first only, as before.
TEST_F(ProfileNames, RepeatedSectionsAndKeysAnswerTheFirst) {
    writeFile(file, "[A]\nK=1\nk=2\nL=x\n[B]\nK=b\n[a]\nK=3\nM=hidden\n");
    EXPECT_EQ(profile::readString(file, "a", "K", ""), "1");
    EXPECT_EQ(profile::readString(file, "A", "M", "none"), "none");
    EXPECT_EQ(profile::keyNames(file, "A"), (std::vector<std::string>{"K", "L"}));
    EXPECT_EQ(profile::sectionNames(file), (std::vector<std::string>{"A", "B"}));
}

} // namespace
