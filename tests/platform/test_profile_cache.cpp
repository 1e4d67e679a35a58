// Reads are answered from the parsed file while it stays the same; every change is seen by
// the very next read, whoever made it.
#include "platform/Profile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

using namespace platform;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

class ProfileChanges : public ::testing::Test {
  protected:
    TempDir dir;
    const std::string file = (dir / "f.ini").string();

    std::string value() { return profile::readString(file, "S", "K", "<default>"); }

    // Puts the file's times an hour back, as for a file that was written long ago.
    void age(const std::string& path) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        const timespec times[2] = {{st.st_mtim.tv_sec - 3600, 0}, {st.st_mtim.tv_sec - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
};

TEST_F(ProfileChanges, ValueWrittenByTheEngineIsSeenByTheNextRead) {
    writeFile(file, "[S]\r\nK=old\r\n");
    age(file);
    ASSERT_EQ(value(), "old");
    ASSERT_TRUE(profile::writeString(file, "S", "K", "new"));
    EXPECT_EQ(value(), "new");
    ASSERT_TRUE(profile::deleteKey(file, "S", "K"));
    EXPECT_EQ(value(), "<default>");
}

// Same size, same inode, within the same second: the modification time may not move.
TEST_F(ProfileChanges, SameSizeChangeByAnotherProgramIsSeenByTheNextRead) {
    for (const char* v : {"aaa", "bbb", "ccc", "ddd"}) {
        writeFile(file, std::string("[S]\r\nK=") + v + "\r\n");
        EXPECT_EQ(value(), v);
    }
}

// A file read long after its last change, then edited in place with its old times put back.
TEST_F(ProfileChanges, InPlaceEditWithOldTimesPutBackIsSeenByTheNextRead) {
    writeFile(file, "[S]\r\nK=one\r\n");
    age(file);
    ASSERT_EQ(value(), "one");
    ASSERT_EQ(value(), "one");
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    writeFile(file, "[S]\r\nK=two\r\n");
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_EQ(value(), "two");
}

TEST_F(ProfileChanges, DeletedFileGivesTheDefaultAtTheNextRead) {
    writeFile(file, "[S]\r\nK=there\r\n");
    age(file);
    ASSERT_EQ(value(), "there");
    ASSERT_EQ(std::remove(file.c_str()), 0);
    EXPECT_EQ(value(), "<default>");
    EXPECT_TRUE(profile::sectionNames(file).empty());
}

TEST_F(ProfileChanges, FileReplacedByAnotherIsSeenByTheNextRead) {
    writeFile(file, "[S]\r\nK=first\r\n");
    age(file);
    ASSERT_EQ(value(), "first");
    const std::string other = (dir / "other.ini").string();
    writeFile(other, "[S]\r\nK=other\r\n[T]\r\n");
    age(other);
    ASSERT_EQ(std::rename(other.c_str(), file.c_str()), 0);
    EXPECT_EQ(value(), "other");
    EXPECT_EQ(profile::sectionNames(file), (std::vector<std::string>{"S", "T"}));
}

// More files than are kept: each still answers its own values.
TEST_F(ProfileChanges, ManyFilesEachAnswerTheirOwnValues) {
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i) {
        files.push_back((dir / ("f" + std::to_string(i) + ".ini")).string());
        writeFile(files.back(), "[S]\nK=" + std::to_string(i) + "\n");
    }
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(profile::readInt(files[static_cast<std::size_t>(i)], "S", "K", -1), i);
}

} // namespace
