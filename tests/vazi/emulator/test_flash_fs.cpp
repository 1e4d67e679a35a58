// The flash file system on the RAM disk: layout, limits, errors, deletion and name matching.
#include "EmulatorTestSupport.h"

#include <vector>

namespace {

using namespace emutest;

TEST_F(MountedFs, FirstFileStartsAfterTheDirectoryAndSpaceCountsFiles) {
    fs::FsSpaceResult space;
    fs::FsSpace(0, space);
    EXPECT_EQ(space.dataBytes, 637312);
    EXPECT_EQ(space.freeBytes, 637312);
    ASSERT_EQ(writeWhole("ONE", fs::kTypeFormat, filler(1000, 1)), 0);
    ASSERT_EQ(writeWhole("TWO", fs::kTypeFormat, filler(300, 2)), 0);
    fs::FsSpace(0, space);
    EXPECT_EQ(space.dataBytes, 637312);
    EXPECT_EQ(space.freeBytes, 637312 - 1300);
    // The first file's data start at 2688: the RAM disk holds them there.
    std::vector<std::uint8_t> sector(256);
    ASSERT_EQ(fs::RamDiskRead(sector.data(), 2688), 256);
    EXPECT_EQ(std::string(sector.begin(), sector.end()), filler(1000, 1).substr(0, 256));
    ASSERT_EQ(fs::RamDiskRead(sector.data(), 2688 + 1000), 256);
    EXPECT_EQ(std::string(sector.begin(), sector.begin() + 200), filler(300, 2).substr(0, 200));
    EXPECT_EQ(readWhole("one"), filler(1000, 1));
    EXPECT_EQ(readWhole("TWO"), filler(300, 2));
    // An unmounted device has no space.
    fs::FsSpace(5, space);
    EXPECT_EQ(space.dataBytes, 0);
}

TEST_F(MountedFs, DirectoryHolds127FilesAndNamesOncePerType) {
    for (int i = 0; i < 127; ++i)
        ASSERT_EQ(writeWhole("F" + std::to_string(i), 4, "x"), 0) << i;
    int err = 0;
    EXPECT_EQ(fs::FsOpen("F127", 1, 4, err), -1);
    EXPECT_EQ(err, 16);
    EXPECT_EQ(std::string(fs::FsErrorText(err)), "Directory full");
}

struct OpenCase {
    const char* what;
    int expected;
};

TEST_F(MountedFs, OpenForWritingRefusals) {
    ASSERT_EQ(writeWhole("NAME", 4, "abc"), 0);
    int err = 0;
    // Another type: allowed.
    const int other = fs::FsOpen("NAME", 1, 6, err);
    EXPECT_GE(other, 0);
    EXPECT_EQ(err, 0);
    // A second writer while one is open.
    EXPECT_EQ(fs::FsOpen("ELSE", 1, 4, err), -1);
    EXPECT_EQ(err, 13);
    fs::FsClose(other, err);
    // Same name and type (also with another case).
    EXPECT_EQ(fs::FsOpen("name", 1, 4, err), -1);
    EXPECT_EQ(err, 10);
    const OpenCase cases[] = {{"", 19}, {" LEAD", 19}, {"\x01X", 19}};
    for (const auto& c : cases) {
        EXPECT_EQ(fs::FsOpen(c.what, 0, 0, err), -1) << c.what;
        EXPECT_EQ(err, c.expected) << c.what;
    }
    EXPECT_EQ(fs::FsOpen("MISSING", 0, 0, err), -1);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(fs::FsOpen("NAME", 2, 4, err), -1);
    EXPECT_EQ(err, 4);
    EXPECT_EQ(std::string(fs::FsErrorText(19)), "unknown error");
    EXPECT_EQ(std::string(fs::FsErrorText(25)), "unknown error");
    EXPECT_EQ(std::string(fs::FsErrorText(-1)), "unknown error");
    EXPECT_EQ(std::string(fs::FsErrorText(14)), "");
}

TEST_F(MountedFs, SevenHandlesAtMost) {
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(writeWhole("R" + std::to_string(i), 4, "data"), 0);
    int err = 0;
    std::vector<int> open;
    for (int i = 0; i < 7; ++i) {
        open.push_back(fs::FsOpen("R" + std::to_string(i), 0, 0, err));
        ASSERT_GE(open.back(), 0);
    }
    EXPECT_EQ(fs::FsOpen("R0", 0, 0, err), -1);
    EXPECT_EQ(err, 11);
    for (int h : open)
        fs::FsClose(h, err);
    EXPECT_EQ(fs::FsClose(open[0], err), -1);
    EXPECT_EQ(err, 3);
}

TEST_F(MountedFs, ReadsPastTheEndAreShortenedAndSeeksStopAtTheLength) {
    const std::string data = filler(120, 3);
    ASSERT_EQ(writeWhole("SHORT", 9, data), 0);
    int err = 0;
    const int h = fs::FsOpen("SHORT", 0, 9, err);
    ASSERT_GE(h, 0);
    ASSERT_EQ(fs::FsSeek(h, 50, err), 0);
    std::vector<std::uint8_t> buffer(100);
    EXPECT_EQ(fs::FsRead(h, buffer.data(), 100, err), 70);
    EXPECT_EQ(err, 5);
    EXPECT_EQ(fs::FsHandleError(h), 5);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 70), data.substr(50));
    EXPECT_EQ(fs::FsSeek(h, 120, err), 0);
    std::int64_t where = 0;
    fs::FsTell(h, where, err);
    EXPECT_EQ(where, 120);
    EXPECT_EQ(fs::FsSeek(h, 121, err), -1);
    EXPECT_EQ(err, 5);
    EXPECT_EQ(fs::FsRead(h, buffer.data(), 10, err), 0);
    EXPECT_EQ(fs::FsWrite(h, buffer.data(), 1, err), 0);
    EXPECT_EQ(err, 3);
    fs::FsClose(h, err);
}

TEST_F(MountedFs, LargeFilesCrossManyWindows) {
    const std::string big = filler(158549, 4);
    ASSERT_EQ(writeWhole("ARIAL", 3, big), 0);
    EXPECT_EQ(readWhole("ARIAL", 3), big);
    // Reads in odd pieces give the same bytes.
    int err = 0;
    const int h = fs::FsOpen("ARIAL", 0, 3, err);
    std::string pieces;
    std::vector<std::uint8_t> buffer(333);
    for (;;) {
        const auto n = fs::FsRead(h, buffer.data(), 333, err);
        pieces.append(buffer.begin(), buffer.begin() + n);
        if (n < 333) break;
    }
    fs::FsClose(h, err);
    EXPECT_EQ(pieces, big);
}

TEST_F(MountedFs, AWrittenFileHasNoEntryUntilItIsClosed) {
    int err = 0;
    const int h = fs::FsOpen("PENDING", 1, 4, err);
    ASSERT_GE(h, 0);
    const std::string data = filler(700, 5);
    fs::FsWrite(h, reinterpret_cast<const std::uint8_t*>(data.data()), 700, err);
    fs::FsFindRecord record;
    EXPECT_EQ(fs::FsFindFirst("PENDING", record, 0, err), -1);
    ASSERT_EQ(fs::FsClose(h, err), 0);
    ASSERT_EQ(fs::FsFindFirst("PENDING", record, 0, err), 0);
    EXPECT_EQ(record.foundSize, 700u);
    EXPECT_EQ(record.foundType, 4);
    EXPECT_EQ(readWhole("PENDING"), data);
}

TEST_F(MountedFs, AFullDeviceRefusesFurtherData) {
    const std::string chunk = filler(100000, 6);
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(writeWhole("BIG" + std::to_string(i), 4, chunk), 0);
    int err = 0;
    const int h = fs::FsOpen("LAST", 1, 4, err);
    ASSERT_GE(h, 0);
    std::int64_t written = 0;
    while (err == 0 && written < 100000)
        written += fs::FsWrite(h, reinterpret_cast<const std::uint8_t*>(chunk.data()), 1000, err);
    // Refused either before the window passes the end (6) or by the device write (15).
    EXPECT_TRUE(err == 6 || err == 15) << err;
    EXPECT_LT(written, 100000);
    fs::FsClose(h, err);
    // The files written before are intact.
    EXPECT_EQ(readWhole("BIG5"), chunk);
}

TEST_F(MountedFs, TheChangeCountOfATypeMovesWithItsFilesOnly) {
    int err = 0;
    const auto moved = [](std::uint32_t& seen) {
        const std::uint32_t now = fs::FsChangeCount(fs::kTypeFont);
        const bool changed = now != seen;
        seen = now;
        return changed;
    };
    std::uint32_t seen = fs::FsChangeCount(fs::kTypeFont);
    // Files of another type and reading leave it.
    ASSERT_EQ(writeWhole("FORMAT", fs::kTypeFormat, "x"), 0);
    EXPECT_EQ(readWhole("FORMAT"), "x");
    ASSERT_EQ(fs::FsDelete("FORMAT", fs::kTypeFormat, err), 0);
    EXPECT_FALSE(moved(seen));
    // A font file: written only once closed, renamed, deleted by a pattern of any type.
    const int h = fs::FsOpen("FONT", 1, fs::kTypeFont, err);
    ASSERT_GE(h, 0);
    fs::FsWrite(h, reinterpret_cast<const std::uint8_t*>("abc"), 3, err);
    EXPECT_FALSE(moved(seen));
    fs::FsClose(h, err);
    EXPECT_TRUE(moved(seen));
    ASSERT_EQ(fs::FsRename("FONT", "OTHER", fs::kTypeFont, err), 0);
    EXPECT_TRUE(moved(seen));
    ASSERT_EQ(fs::FsDelete("OTH*", 0, err), 0);
    EXPECT_TRUE(moved(seen));
    // Mounting and formatting change what every name reads.
    fs::MountRamDisk();
    EXPECT_TRUE(moved(seen));
}

TEST_F(MountedFs, RenameKeepsDataAndRefusesCollisionsAndOpenFiles) {
    ASSERT_EQ(writeWhole("OLD", 4, "payload"), 0);
    ASSERT_EQ(writeWhole("TAKEN", 4, "other"), 0);
    int err = 0;
    EXPECT_EQ(fs::FsRename("OLD", "TAKEN", 4, err), -1);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(fs::FsRename("NONE", "FRESH", 4, err), -1);
    EXPECT_EQ(err, 1);
    const int h = fs::FsOpen("OLD", 0, 4, err);
    EXPECT_EQ(fs::FsRename("OLD", "NEW", 4, err), -1);
    EXPECT_EQ(err, 18);
    fs::FsClose(h, err);
    ASSERT_EQ(fs::FsRename("OLD", "New", 4, err), 0);
    EXPECT_EQ(readWhole("NEW"), "payload");
    fs::FsFindRecord record;
    ASSERT_EQ(fs::FsFindFirst("new", record, 4, err), 0);
    EXPECT_EQ(record.foundName, "New"); // stored as given, not upper-cased
}

// Deleting the middle of three files moves the third down, also with handles open on it.
struct DeleteCase {
    const char* what;
    bool readOpen;  // a read handle on the third file
    bool writeOpen; // a fourth file open for writing
};

class DeleteMiddle : public MountedFs, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteMiddle, MovesTheFollowingFilesDown) {
    const std::string a = filler(1000, 7), b = filler(555, 8), c = filler(777, 9), d = filler(600, 10);
    ASSERT_EQ(writeWhole("A", 4, a), 0);
    ASSERT_EQ(writeWhole("B", 4, b), 0);
    ASSERT_EQ(writeWhole("C", 6, c), 0);
    int err = 0;
    int reader = -1, writer = -1;
    if (GetParam().readOpen) {
        reader = fs::FsOpen("C", 0, 6, err);
        ASSERT_GE(reader, 0);
        std::vector<std::uint8_t> first(10);
        fs::FsRead(reader, first.data(), 10, err);
    }
    if (GetParam().writeOpen) {
        writer = fs::FsOpen("D", 1, 4, err);
        ASSERT_GE(writer, 0);
        fs::FsWrite(writer, reinterpret_cast<const std::uint8_t*>(d.data()), 600, err);
    }
    ASSERT_EQ(fs::FsDelete("B", 4, err), 0) << err;
    if (reader >= 0) {
        std::vector<std::uint8_t> rest(767);
        EXPECT_EQ(fs::FsRead(reader, rest.data(), 767, err), 767);
        EXPECT_EQ(std::string(rest.begin(), rest.end()), c.substr(10));
        fs::FsClose(reader, err);
    }
    if (writer >= 0) {
        ASSERT_EQ(fs::FsClose(writer, err), 0);
    }
    EXPECT_EQ(readWhole("A"), a);
    EXPECT_EQ(readWhole("C"), c);
    fs::FsFindRecord record;
    EXPECT_EQ(fs::FsFindFirst("B", record, 0, err), -1);
    // C now starts where A ends: its first bytes sit at 2688 + 1000.
    std::vector<std::uint8_t> sector(256);
    fs::RamDiskRead(sector.data(), 2688 + 1000);
    EXPECT_EQ(std::string(sector.begin(), sector.end()), c.substr(0, 256));
    fs::FsSpaceResult space;
    fs::FsSpace(0, space);
    if (writer >= 0) {
        EXPECT_EQ(readWhole("D"), d);
        EXPECT_EQ(space.freeBytes, 637312 - 1000 - 777 - 600);
    } else {
        EXPECT_EQ(space.freeBytes, 637312 - 1000 - 777);
    }
}

INSTANTIATE_TEST_SUITE_P(Fs, DeleteMiddle,
                         ::testing::Values(DeleteCase{"alone", false, false},
                                           DeleteCase{"reading", true, false},
                                           DeleteCase{"writing", false, true},
                                           DeleteCase{"both", true, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(MountedFs, DeleteRefusesOpenFilesAndMissingOnes) {
    ASSERT_EQ(writeWhole("KEEP", 4, "k"), 0);
    int err = 0;
    const int h = fs::FsOpen("KEEP", 0, 4, err);
    EXPECT_EQ(fs::FsDelete("KEEP", 4, err), -1);
    EXPECT_EQ(err, 18);
    fs::FsClose(h, err);
    EXPECT_EQ(fs::FsDelete("GONE", 0, err), -1);
    EXPECT_EQ(err, 1);
    ASSERT_EQ(fs::FsDelete("keep", 0, err), 0);
    EXPECT_EQ(fs::FsDelete("KEEP", 0, err), -1);
}

struct MatchCase {
    const char* name;
    const char* pattern;
    bool caseless;
    bool matches;
};

class NameMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(NameMatch, FollowsThePatternRules) {
    const auto& c = GetParam();
    EXPECT_EQ(fs::FsNameMatch(c.name, c.pattern, c.caseless), c.matches) << c.name << " ~ " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Fs, NameMatch,
    ::testing::Values(MatchCase{"bx", "[a-c]x", false, true}, MatchCase{"dx", "[a-c]x", false, false},
                      MatchCase{"dx", "[^a-c]x", false, true}, MatchCase{"bx", "[^a-c]x", false, false},
                      MatchCase{"*", "\\*", false, true}, MatchCase{"a", "\\*", false, false},
                      MatchCase{"_trvbarl  ", "_TRVBARL", true, true},
                      MatchCase{"_trvbarl", "_TRVBARL", false, false},
                      MatchCase{"NAME  ", "NAME", false, true}, MatchCase{"ABC", "A?C", false, true},
                      MatchCase{"AC", "A?C", false, false}, MatchCase{"FORMAT1", "F*1", false, true},
                      MatchCase{"anything", "*", false, true}, MatchCase{"x", "[]x", false, false},
                      MatchCase{"x", "[a-", false, false}, MatchCase{"a", "[a-]", false, false},
                      MatchCase{"ab", "a", false, false}, MatchCase{"a", "ab", false, false},
                      MatchCase{"B", "[a-c]", false, false}));

TEST_F(MountedFs, SearchFindsTheLastFileFirst) {
    ASSERT_EQ(writeWhole("FIRST", 4, "1"), 0);
    ASSERT_EQ(writeWhole("SECOND", 6, "22"), 0);
    ASSERT_EQ(writeWhole("THIRD", 4, "333"), 0);
    int err = 0;
    fs::FsFindRecord record;
    std::vector<std::string> names;
    for (int r = fs::FsFindFirst("*", record, 4, err); r == 0; r = fs::FsFindNext(record, err))
        names.push_back(record.foundName);
    EXPECT_EQ(names, (std::vector<std::string>{"THIRD", "FIRST"}));
}

TEST_F(MountedFs, MeasuringTheRamDiskFindsItsSize) {
    std::int64_t size = 0;
    int err = 0;
    ASSERT_EQ(fs::FsFormat(size, "ROOT", {}, err), 0);
    EXPECT_EQ(size, 640000);
}

TEST_F(MountedFs, ADirectoryTableChoosesTheEntryCount) {
    const fs::DirectorySizePair table[] = {{31, 256}, {63, 700}, {255, 2048}, {0, 0}};
    std::int64_t size = 640000;
    int err = 0;
    ASSERT_EQ(fs::FsFormat(size, "SMALL", table, err), 0);
    for (int i = 0; i < 63; ++i)
        ASSERT_EQ(writeWhole("N" + std::to_string(i), 4, "x"), 0);
    EXPECT_EQ(writeWhole("ONEMORE", 4, "x"), 16);
    // A remount reads the header the format wrote.
    fs::FsMount(nullptr, nullptr, err);
    EXPECT_EQ(fs::FsMount(fs::RamDiskRead, fs::RamDiskWrite, err), 0);
    EXPECT_EQ(readWhole("N62"), "x");
}

TEST_F(MountedFs, MountRefusesAThirdDeviceAndABadHeader) {
    int err = 0;
    EXPECT_EQ(fs::FsMount(fs::RamDiskRead, fs::RamDiskWrite, err), -1);
    EXPECT_EQ(err, 2);
    EXPECT_EQ(fs::FsSelectDevice(1), 2);
    EXPECT_EQ(fs::FsSelectDevice(2), -1);
    fs::FsReset();
    std::vector<std::uint8_t> zero(256, 0);
    fs::RamDiskWrite(zero.data(), 0);
    EXPECT_EQ(fs::FsMount(fs::RamDiskRead, fs::RamDiskWrite, err), -1);
    EXPECT_EQ(err, 7);
}

TEST_F(MountedFs, AReadOnlyMarkRefusesWrites) {
    ASSERT_EQ(writeWhole("KEPT", 4, "kept"), 0);
    int err = 0;
    ASSERT_EQ(fs::FsMakeReadOnly(err), 0);
    EXPECT_EQ(writeWhole("MORE", 4, "x"), 17);
    EXPECT_EQ(fs::FsDelete("KEPT", 4, err), -1);
    EXPECT_EQ(err, 17);
    // The mark is in the header: a remount still sees it.
    fs::FsMount(nullptr, nullptr, err);
    ASSERT_EQ(fs::FsMount(fs::RamDiskRead, fs::RamDiskWrite, err), 0);
    EXPECT_EQ(writeWhole("MORE", 4, "x"), 17);
    EXPECT_EQ(readWhole("KEPT"), "kept");
}

} // namespace
