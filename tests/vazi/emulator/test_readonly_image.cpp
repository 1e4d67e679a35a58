// The read-only device built into the library: its header, its seven files and its refusal
// of every write.
#include "EmulatorTestSupport.h"

#include "support/TempDir.h"
#include "vazi/emulator/interp/PrinterError.h"

#include <vector>

namespace {

using namespace emutest;

class ReadOnlyDevice : public MountedFs {
  protected:
    void SetUp() override {
        MountedFs::SetUp();
        ASSERT_EQ(fs::FsSelectDevice(1), 2);
    }
};

std::string source(const std::string& name) {
    return testsupport::readFile(std::string(TEST_SOURCE_ROOT) + "/resources/emulator/readonly/" + name);
}

TEST_F(ReadOnlyDevice, HeaderNamesTheVolumeSizeAndEntries) {
    const auto image = fs::ReadOnlyImage();
    ASSERT_GE(image.size(), 256u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()), 9), "WONLYROOT");
    EXPECT_EQ(image[15] | (image[16] << 8) | (image[17] << 16), 53760);
    EXPECT_EQ(image[18], 8);
    EXPECT_EQ(image[19], 0xD0); // mark 5 and the read-only bit
    EXPECT_EQ(image[20], 0xA5);
}

TEST_F(ReadOnlyDevice, ListsItsFilesFromTheLastEntryDown) {
    int err = 0;
    fs::FsFindRecord record;
    std::vector<std::pair<std::string, int>> found;
    for (int r = fs::FsFindFirst("*", record, 0, err); r == 0; r = fs::FsFindNext(record, err))
        found.emplace_back(record.foundName, record.foundType);
    const std::vector<std::pair<std::string, int>> expected = {
        {"_INT_FAST", 5},  {"_INT_209", 5},   {"_bcong   ", 8}, {"_burneco  ", 7},
        {"_burncnt  ", 7}, {"_burnint  ", 7}, {"_trvbarl  ", 3}};
    EXPECT_EQ(found, expected);
    ASSERT_EQ(fs::FsFindFirst("_TRVBARL", record, 3, err), 0);
    EXPECT_EQ(record.foundName, "_trvbarl  ");
}

TEST_F(ReadOnlyDevice, EveryFileReadsBackWhole) {
    const std::pair<const char*, const char*> texts[] = {
        {"_burnint", "burnint.txt"}, {"_burncnt", "burncnt.txt"}, {"_burneco", "burneco.txt"},
        {"_bcong", "bcong.txt"},     {"_INT_209", "INT_209.txt"}, {"_INT_FAST", "INT_FAST.txt"}};
    for (const auto& [name, file] : texts)
        EXPECT_EQ(readWhole(name), source(file)) << name;
    EXPECT_EQ(readWhole("_INT_209").size(), 120u);
    EXPECT_EQ(readWhole("_INT_FAST").size(), 121u);
    EXPECT_EQ(readWhole("_INT_FAST").substr(0, 15), "SYSHEIGHT 0.5\r\n");

    const std::string font =
        testsupport::readFile(std::string(TEST_SOURCE_ROOT) + "/resources/fonts/DejaVuSansMono-Ascii.ttf");
    const std::string stored = readWhole("_trvbarl", 3);
    ASSERT_EQ(stored.size(), 23 + font.size() + 3);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06zu", font.size());
    EXPECT_EQ(stored.substr(0, 23), std::string("\x1b"
                                                "0A_TRVBARL  00") +
                                        digits + "\n\x1b");
    EXPECT_EQ(stored.substr(23, font.size()), font);
    EXPECT_EQ(stored.substr(23 + font.size()), "OK\n");
    EXPECT_EQ(font.substr(0, 4), std::string("\0\1\0\0", 4));
}

TEST_F(ReadOnlyDevice, RefusesEveryWrite) {
    vazi::emu::PrinterErrorNumber = 0;
    int err = 0;
    EXPECT_EQ(fs::FsOpen("NEW", 1, 4, err), -1);
    EXPECT_EQ(err, 17);
    EXPECT_EQ(fs::FsDelete("_INT_209", 5, err), -1);
    EXPECT_EQ(err, 17);
    EXPECT_EQ(fs::FsRename("_INT_209", "X", 5, err), -1);
    EXPECT_EQ(err, 17);
    // A write that reaches the device itself raises printer error 4105.
    std::vector<std::uint8_t> sector(256);
    EXPECT_EQ(fs::ReadOnlyDiskWrite(sector.data(), 0), 4105);
    EXPECT_EQ(vazi::emu::PrinterErrorNumber, 4105);
    EXPECT_EQ(fs::FsMakeReadOnly(err), -1);
    EXPECT_EQ(err, 9);
    // Reads past the image's end fail instead of reading outside it.
    EXPECT_EQ(
        fs::ReadOnlyDiskRead(sector.data(), static_cast<std::int64_t>(fs::ReadOnlyImage().size()) - 255), 0);
}

} // namespace
