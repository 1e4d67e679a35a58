// The file helper: overwrite questions and the flag word they leave, deletion with its retry
// question, copying, reading and writing.
#include "vazi/commands/FileHelper.h"

#include "support/TempDir.h"
#include "test_scratch_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using testboxes::ScriptedBoxes;
using testsupport::readFile;
using testsupport::writeFile;
using vazi::FileHelper;
using vazi::LastPreviewError;

namespace {

// Scripted answers are used up in the order the questions come, so {N, Y} means No to the first
// box and Yes to the second.
constexpr std::int32_t Y = vazi::kAnswerYes, N = vazi::kAnswerNo, C = vazi::kAnswerCancel;

using FileHelperTest = testboxes::ScratchFolderTest;

// One row of the overwrite table: a flag word and a list of answers go in, and the return code,
// the new flag word and the file's content come out. The three outcomes are kept apart because
// they do not move together: YesCancel leaves 9 in the flags just as YesYes does, yet returns 1100
// and keeps the old bytes.
struct OverwriteCase {
    const char* name;
    std::uint16_t flagsBefore;
    // One entry for each box that must appear. An empty list therefore claims that no question is
    // asked at all.
    std::vector<std::int32_t> answers;
    // 1000 means the file was opened for writing, 1101 that the user declined this file, 1100 that
    // the user cancelled.
    std::int32_t result;
    std::uint16_t flagsAfter;
    const char* contentAfter; // what the existing file holds afterwards
};

class OverwriteQuestions : public FileHelperTest, public ::testing::WithParamInterface<OverwriteCase> {};

// Each row starts with a fresh file and a fresh helper, so the flag word handed to SetFlags is the
// only state that steers the questions.
TEST_P(OverwriteQuestions, AnswersDecideResultFlagsAndFile) {
    const auto& c = GetParam();
    writeFile(path("t.bin"), "old bytes");
    ScriptedBoxes boxes({c.answers.begin(), c.answers.end()});
    FileHelper helper;
    helper.SetFlags(c.flagsBefore);
    // The second argument is true where the tests have put something at the path and false where
    // nothing is there yet.
    EXPECT_EQ(helper.OpenChecked(path("t.bin"), true), c.result);
    EXPECT_EQ(helper.GetFlags(), c.flagsAfter);
    // The content is read while the helper is still alive, so an empty string shows that opening
    // itself cuts the file, before a single byte is written.
    EXPECT_EQ(readFile(path("t.bin")), c.contentAfter);
    // The count catches a question too many, and the next check catches a scripted answer that no
    // question used.
    EXPECT_EQ(boxes.boxes.size(), c.answers.size());
    EXPECT_EQ(boxes.unusedAnswers(), 0u);
    EXPECT_EQ(helper.GetPath(), path("t.bin"));
}

// Starting from 6, Yes and Yes give 9, while No as second answer gives 10: bit 8 is set in both,
// and only bits 1 and 2 change places. After No to this file, the second answer decides alone
// between 8 and 2. Bit 4 is clear after every row, so the question about all files is not put
// twice by the same helper. The rows starting from 7 and 4 show that this question can come alone,
// and that No to it still opens and empties the file.
INSTANTIATE_TEST_SUITE_P(
    Sequences, OverwriteQuestions,
    ::testing::Values(OverwriteCase{"YesYes", 6, {Y, Y}, 1000, 9, ""},
                      // Yes for this file, No for all: the file is emptied, not kept as it was.
                      OverwriteCase{"YesNo", 6, {Y, N}, 1000, 10, ""},
                      OverwriteCase{"NoYes", 6, {N, Y}, 1101, 8, "old bytes"},
                      OverwriteCase{"NoNo", 6, {N, N}, 1101, 2, "old bytes"},
                      OverwriteCase{"Cancel", 6, {C}, 1100, 2, "old bytes"},
                      OverwriteCase{"YesCancel", 6, {Y, C}, 1100, 9, "old bytes"},
                      OverwriteCase{"NoCancel", 6, {N, C}, 1100, 1, "old bytes"},
                      OverwriteCase{"UnshownCountsAsNo", 6, {0, 0}, 1101, 2, "old bytes"},
                      OverwriteCase{"AllowedAsksNothing", 8, {}, 1000, 9, ""},
                      OverwriteCase{"QuietAsksNothing", 1, {}, 1000, 1, ""},
                      OverwriteCase{"QuietStillAsksForAll", 7, {N}, 1000, 3, ""},
                      OverwriteCase{"OnlyAllAskedNo", 4, {N}, 1000, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The first pair of answers concerns two different things: No keeps file a, Yes covers the files
// after it. The same helper must be used for both calls, since the permission lives in its flag
// word (8 in the NoYes row) and a new helper would ask again.
TEST_F(FileHelperTest, NoThenYesOverwritesTheNextFileWithoutAQuestion) {
    writeFile(path("a"), "A");
    writeFile(path("b"), "B");
    ScriptedBoxes boxes({N, Y});
    FileHelper helper;
    EXPECT_EQ(helper.OpenChecked(path("a"), true), 1101);
    EXPECT_EQ(helper.OpenChecked(path("b"), true), 1000);
    EXPECT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(readFile(path("a")), "A");
    EXPECT_EQ(readFile(path("b")), "");
    EXPECT_EQ(boxes.boxes[0].caption, "1059");
    // The question about one file carries its path on a second line; the question about all files
    // is the bare message number.
    EXPECT_EQ(boxes.boxes[0].text, "1350\r\n" + path("a"));
    EXPECT_EQ(boxes.boxes[1].text, "1351");
}

TEST_F(FileHelperTest, NewFileIsCreatedWithoutAQuestion) {
    ScriptedBoxes boxes;
    FileHelper helper;
    EXPECT_EQ(helper.OpenChecked(path("new"), false), 1000);
    EXPECT_TRUE(fs::exists(path("new")));
    // The parent folder is not created on demand. The failure comes back as 1052 without a box, so
    // telling the user is left to the caller.
    EXPECT_EQ(helper.OpenChecked(path("missing/new"), false), 1052);
    EXPECT_TRUE(boxes.boxes.empty());
}

// Opening a link for writing would normally empty the file it points to. The test tries both ways
// past the questions, quiet and overwrite allowed, and checks the linked file after each.
TEST_F(FileHelperTest, ALinkAtTheTargetIsNeverWrittenThrough) {
    writeFile(path("outside"), "keep me");
    fs::create_symlink(path("outside"), path("link"));
    ScriptedBoxes boxes;
    FileHelper helper;
    helper.SetFlags(vazi::FileHelper_Quiet);
    // An ordinary file is emptied without a question in the quiet row of the table above; a link
    // is refused with 1052 instead.
    EXPECT_EQ(helper.OpenChecked(path("link"), true), 1052);
    EXPECT_EQ(readFile(path("outside")), "keep me");
    // Allowed to overwrite: the link itself is replaced by a file.
    helper.SetFlags(vazi::FileHelper_OverwriteAllowed);
    EXPECT_EQ(helper.OpenChecked(path("link"), true), 1000);
    // is_symlink looks at the entry itself. A check with exists would follow the link and could
    // not tell a link from the file that replaced it.
    EXPECT_FALSE(fs::is_symlink(path("link")));
    EXPECT_EQ(readFile(path("outside")), "keep me");
}

TEST_F(FileHelperTest, DeletingWhatIsNotThereIsDone) {
    ScriptedBoxes boxes;
    // A value that no successful call leaves behind, so the 1000 below must have been stored by
    // Delete and cannot be left over from an earlier test.
    LastPreviewError = 4711;
    EXPECT_EQ(FileHelper().Delete(path("nothing")), 1);
    EXPECT_EQ(LastPreviewError, 1000);
}

// Mode 0444 takes write permission from the file, yet Delete must succeed at the first attempt and
// report 1000, just as for a writable file.
TEST_F(FileHelperTest, ReadOnlyFileIsDeleted) {
    ScriptedBoxes boxes;
    writeFile(path("ro"), "x");
    chmod(path("ro").c_str(), 0444);
    EXPECT_EQ(FileHelper().Delete(path("ro")), 1);
    EXPECT_FALSE(fs::exists(path("ro")));
    EXPECT_EQ(LastPreviewError, 1000);
}

TEST_F(FileHelperTest, DeletingALinkLeavesItsTargetAlone) {
    ScriptedBoxes boxes;
    writeFile(path("target"), "x");
    // The target is made read-only on purpose: chmod follows links, so a deletion that first
    // cleared the attributes through the link would change this mode, which the last check would
    // notice.
    chmod(path("target").c_str(), 0444);
    fs::create_symlink(path("target"), path("link"));
    EXPECT_EQ(FileHelper().Delete(path("link")), 1);
    EXPECT_FALSE(fs::is_symlink(path("link")));
    struct stat st {};
    ASSERT_EQ(stat(path("target").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// One row of the retry table. Both result and lastError are needed, because Delete returns 1 when
// the user gives up as well as when the file is gone.
struct RetryCase {
    const char* name;
    std::uint16_t flags;
    std::vector<std::int32_t> answers;
    int result;
    std::int32_t lastError;
    // Whether the quiet bit is set in the helper afterwards. No at the question sets it, so later
    // failures of the same helper pass without a box; Cancel does not.
    bool quietAfter;
};

class DeleteRetry : public FileHelperTest, public ::testing::WithParamInterface<RetryCase> {};

// A folder that is not empty cannot be removed as a file: every attempt fails.
TEST_P(DeleteRetry, FailedDeletionAsksAgainUntilTheUserGivesUp) {
    const auto& c = GetParam();
    fs::create_directories(path("busy/inner"));
    ScriptedBoxes boxes({c.answers.begin(), c.answers.end()});
    FileHelper helper;
    helper.SetFlags(c.flags);
    // Each failed attempt brings one box. With {Y, Y, N} that makes three attempts and three
    // boxes: two retries, then giving up with 1 and 1067.
    EXPECT_EQ(helper.Delete(path("busy")), c.result);
    EXPECT_EQ(LastPreviewError, c.lastError);
    EXPECT_EQ((helper.GetFlags() & vazi::FileHelper_Quiet) != 0, c.quietAfter);
    EXPECT_EQ(boxes.boxes.size(), c.answers.size());
    for (const auto& b : boxes.boxes) {
        EXPECT_EQ(b.caption, "1068");
        EXPECT_EQ(b.text, "1069\r\n" + path("busy"));
    }
    // Delete must not turn into a tree removal when it is handed a folder.
    EXPECT_TRUE(fs::exists(path("busy/inner")));
}

// Cancel is the only row that returns 0, which tells a caller to stop. Giving up and quiet failure
// both return 1 with 1067, which lets a caller go on with its next file.
INSTANTIATE_TEST_SUITE_P(Answers, DeleteRetry,
                         ::testing::Values(RetryCase{"YesThenNo", 6, {Y, Y, N}, 1, 1067, true},
                                           RetryCase{"Cancel", 6, {Y, C}, 0, 1065, false},
                                           RetryCase{"Quiet", 1, {}, 1, 1067, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty source has no block to write, so the target must come into being through the opening
// alone. The large file covers the loop over several blocks and the time stamp.
TEST_F(FileHelperTest, CopyOfAnEmptyFileAndOfALargeFile) {
    ScriptedBoxes boxes;
    writeFile(path("empty"), "");
    EXPECT_EQ(FileHelper().Copy(path("empty"), path("empty.copy")), 1);
    EXPECT_EQ(readFile(path("empty.copy")), "");
    std::string big;
    // Multiplying by 7 runs through all 256 byte values, zero included, so a copy that stopped at
    // a zero byte or changed line ends would show. The odd length cannot be a whole number of
    // even-sized blocks, which leaves a partial block at the end.
    for (int i = 0; i < 200001; ++i)
        big += static_cast<char>(i * 7);
    writeFile(path("big"), big);
    // The first entry is the access time, the second the modification time. Two different values
    // make sure the check below reads the modification time.
    struct timespec old[2] = {{1000000000, 0}, {1200000000, 0}};
    utimensat(AT_FDCWD, path("big").c_str(), old, 0);
    EXPECT_EQ(FileHelper().Copy(path("big"), path("big.copy")), 1);
    EXPECT_EQ(readFile(path("big.copy")), big);
    struct stat st {};
    ASSERT_EQ(stat(path("big.copy").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
    EXPECT_TRUE(boxes.boxes.empty());
}

// Each block uses its own helper and its own script, so no permission carries over. The order
// matters: the first two blocks must leave "old" in place for the next one, and the last one
// overwrites it.
TEST_F(FileHelperTest, CopyOverAnExistingTargetFollowsTheAnswers) {
    writeFile(path("src"), "new");
    writeFile(path("dst"), "old");
    {
        ScriptedBoxes boxes({N, N});
        // Declining is not a failure: Copy returns 1 although nothing was copied, and only
        // LastPreviewError, here 1101, tells the difference.
        EXPECT_EQ(FileHelper().Copy(path("src"), path("dst")), 1);
        EXPECT_EQ(LastPreviewError, 1101);
        EXPECT_EQ(boxes.boxes.size(), 2u); // the two questions, no error box
        EXPECT_EQ(readFile(path("dst")), "old");
    }
    {
        ScriptedBoxes boxes({C});
        // Cancel at the overwrite question is 1100 inside OpenChecked but reaches the caller of
        // Copy as 0 and 1065. One answer is scripted for two boxes, since the second is the error
        // message.
        EXPECT_EQ(FileHelper().Copy(path("src"), path("dst")), 0);
        EXPECT_EQ(LastPreviewError, 1065);
        ASSERT_EQ(boxes.boxes.size(), 2u);
        EXPECT_EQ(boxes.boxes[1].caption, "1001");
        EXPECT_EQ(boxes.boxes[1].text, "1065\r\n" + path("src"));
    }
    {
        // No to the second question does not protect this file: Yes to the first has already
        // decided it.
        ScriptedBoxes boxes({Y, N});
        EXPECT_EQ(FileHelper().Copy(path("src"), path("dst")), 1);
        EXPECT_EQ(readFile(path("dst")), "new");
    }
}

TEST_F(FileHelperTest, CopyOfAMissingSourceReports1052) {
    ScriptedBoxes boxes;
    EXPECT_EQ(FileHelper().Copy(path("none"), path("dst")), 0);
    EXPECT_EQ(LastPreviewError, 1052);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The error box names the source, which is the file that could not be opened.
    EXPECT_EQ(boxes.boxes[0].text, "1052\r\n" + path("none"));
}

TEST_F(FileHelperTest, CopyOfAFolderAsSourceIsRefusedLikeAFileThatDoesNotOpen) {
    ScriptedBoxes boxes;
    fs::create_directory(path("folder"));
    FileHelper helper;
    // On POSIX a folder can be opened for reading and only the later read fails. OpenPath must
    // turn it down itself, otherwise Copy would go on and prepare the target first.
    EXPECT_EQ(helper.OpenPath(path("folder"), 0), 0);
    EXPECT_EQ(FileHelper().Copy(path("folder"), path("dst")), 0);
    EXPECT_EQ(LastPreviewError, 1052);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "1001");
    EXPECT_EQ(boxes.boxes[0].text, "1052\r\n" + path("folder"));
}

TEST_F(FileHelperTest, WriteFailureDuringACopyReports1050AndKeepsWhatWasWritten) {
    std::string data(200000, 'w');
    // The source has to be written before the limit is set, because its 200000 bytes exceed the
    // limit too.
    writeFile(path("src"), data);
    ScriptedBoxes boxes;
    // A file-size limit makes the target's writes fail part-way, whoever runs the test.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Crossing the limit raises SIGXFSZ, whose default action ends the process. With the signal
    // ignored, the write returns an error that Copy can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary user can
    // raise the soft one again afterwards.
    limited.rlim_cur = 70000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked later, because the limit holds for the whole process and must
    // be lifted before anything else writes to a file.
    const int result = FileHelper().Copy(path("src"), path("dst"));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(LastPreviewError, 1050);
    // The target is not removed after the failure: the first 70000 bytes, up to the limit, remain
    // on disk.
    EXPECT_EQ(readFile(path("dst")), data.substr(0, 70000));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "1050\r\n" + path("src"));
}

// Preparing the target would delete or empty the very file that is to be read.
TEST_F(FileHelperTest, CopyOntoTheSourceItselfLeavesItWhole) {
    writeFile(path("a"), "precious");
    fs::create_hard_link(path("a"), path("hard"));
    // Three ways to name one file: the same path, a relative path, which works because the scratch
    // folder is the current directory, and a second hard link. Comparing the path texts would
    // recognise only the first.
    for (const std::string& target : {path("a"), std::string("a"), path("hard")}) {
        SCOPED_TRACE(target);
        ScriptedBoxes boxes; // a question would fail the test
        EXPECT_EQ(FileHelper().Copy(path("a"), target), 1);
        EXPECT_EQ(readFile(path("a")), "precious");
        EXPECT_TRUE(boxes.boxes.empty());
    }
    // A link standing at the target is replaced, never followed to the source.
    fs::create_symlink(path("a"), path("soft"));
    // Unlike the hard link, the symbolic link is an existing target like any other, so both
    // questions come. Afterwards soft is a file of its own with the same content.
    ScriptedBoxes boxes({Y, Y});
    EXPECT_EQ(FileHelper().Copy(path("a"), path("soft")), 1);
    EXPECT_FALSE(fs::is_symlink(path("soft")));
    EXPECT_EQ(readFile(path("soft")), "precious");
    EXPECT_EQ(readFile(path("a")), "precious");
}

TEST_F(FileHelperTest, CopyToFolderKeepsTheFileName) {
    ScriptedBoxes boxes;
    fs::create_directory(path("into"));
    writeFile(path("f.txt"), "f");
    std::string target;
    EXPECT_EQ(FileHelper().CopyToFolder(path("f.txt"), path("into"), &target), 1);
    // The third argument receives the full target path, built from the folder and the last part of
    // the source path.
    EXPECT_EQ(target, path("into/f.txt"));
    EXPECT_EQ(readFile(target), "f");
}

TEST_F(FileHelperTest, ReadAllStopsAtTheLimitAndSaysSo) {
    std::string big(700000, 'a');
    // The two marks sit on either side of the limit: z at index 649999 is the last byte that must
    // arrive, y at 650000 the first that must not. Being off by one in either direction changes
    // the text.
    big[649999] = 'z';
    big[650000] = 'y';
    writeFile(path("big"), big);
    FileHelper helper;
    ASSERT_EQ(helper.OpenPath(path("big"), 9), 1);
    std::string text;
    EXPECT_EQ(helper.ReadAll(text), 650000u);
    EXPECT_EQ(text, big.substr(0, 650000));
    EXPECT_EQ(LastPreviewError, vazi::kErrorFileCut);

    // Reset after the cut above, so that a file of exactly 650000 bytes can be seen to end without
    // the cut being reported.
    LastPreviewError = 1000;
    writeFile(path("exact"), std::string(650000, 'b'));
    ASSERT_EQ(helper.OpenPath(path("exact"), 9), 1);
    EXPECT_EQ(helper.ReadAll(text), 650000u);
    EXPECT_EQ(LastPreviewError, 1000);

    // The explicit length is needed because a string built from the bare literal would end at the
    // zero byte. The result also shows that ReadAll replaces the text: 3 bytes remain of the
    // 650000 read before.
    writeFile(path("zeros"), std::string("a\0b", 3));
    ASSERT_EQ(helper.OpenPath(path("zeros"), 0), 1);
    EXPECT_EQ(helper.ReadAll(text), 3u);
    EXPECT_EQ(text, std::string("a\0b", 3));

    // With no path set there is nothing to open, which counts as a file that does not open.
    FileHelper noPath;
    EXPECT_EQ(noPath.ReadAll(text), 0u);
    EXPECT_EQ(LastPreviewError, 1052);
}

// In contrast to ReadAll, the text already there stays in front. The returned count covers the
// bytes read, 150001, and not the five of "head:".
TEST_F(FileHelperTest, ReadFileByPathAppendsEveryBlock) {
    std::string data(150001, 'q');
    writeFile(path("f"), data);
    std::string text = "head:";
    EXPECT_EQ(FileHelper().ReadFileByPath(path("f"), text), data.size());
    EXPECT_EQ(text, "head:" + data);
    EXPECT_EQ(FileHelper().ReadFileByPath(path("none"), text), 0u);
}

// Each write begins at the start of the file and leaves what lies behind it. "abc" over
// "0123456789" gives "abc3456789", then "XY" gives "XYc3456789". A caller that writes shorter
// content therefore keeps the old tail.
TEST_F(FileHelperTest, WritingNeedsAnExistingFileAndDoesNotEmptyIt) {
    writeFile(path("ten"), "0123456789");
    FileHelper helper(path("ten"));
    EXPECT_EQ(helper.WriteFile("abc", 3), 1);
    EXPECT_EQ(readFile(path("ten")), "abc3456789");
    EXPECT_EQ(helper.WriteTextFile("XY"), 1);
    EXPECT_EQ(readFile(path("ten")), "XYc3456789");
    // The length argument decides, not the end of the string: only HE of HELLO is written.
    EXPECT_EQ(helper.WriteToExisting("HELLO", 2, path("ten")), 1);
    EXPECT_EQ(readFile(path("ten")), "HEc3456789");
    EXPECT_EQ(helper.GetLength(), 10u);
    FileHelper missing(path("missing"));
    EXPECT_EQ(missing.WriteFile("abc", 3), 0);
    EXPECT_FALSE(fs::exists(path("missing")));
    // 0 stands for a missing file as well as for an empty one, so the length alone cannot tell
    // them apart.
    EXPECT_EQ(missing.GetLength(), 0u);
}

// The slash plus 1022 letters makes 1023 characters, the longest path accepted. One more is
// refused, and the stored path is emptied instead of cut, so no later call can work on a shortened
// name.
TEST_F(FileHelperTest, PathsLongerThan1023AreRefused) {
    FileHelper helper(path("keep"));
    writeFile(path("keep"), "k");
    EXPECT_TRUE(helper.SetPath("/" + std::string(1022, 'a')));
    EXPECT_EQ(helper.GetPath().size(), 1023u);
    EXPECT_FALSE(helper.SetPath("/" + std::string(1023, 'a')));
    EXPECT_EQ(helper.GetPath(), "");
    // A valid path is stored again first, so that the Open below would succeed if the refused
    // OpenPath had left it in place.
    helper.SetPath(path("keep"));
    EXPECT_EQ(helper.OpenPath("/" + std::string(1023, 'a'), 0), 0);
    EXPECT_EQ(helper.Open(0), 0); // not the previous path
    EXPECT_EQ(helper.Exists(), 0);
}

// Exists and FindFiles take patterns in the last part of the path. FindFiles adds full paths in
// name order behind what the list already holds, and returns only the number it added.
TEST_F(FileHelperTest, ExistsFindsAndTells) {
    writeFile(path("a.txt"), "");
    writeFile(path("b.txt"), "");
    fs::create_directory(path("sub"));
    EXPECT_EQ(FileHelper(path("a.txt")).Exists(), 1);
    EXPECT_EQ(FileHelper(path("*.txt")).Exists(), 1);
    EXPECT_EQ(FileHelper(path("*.bmp")).Exists(), 0);
    EXPECT_EQ(FileHelper(path("sub")).IsDirectory(), 1);
    EXPECT_EQ(FileHelper(path("a.txt")).IsDirectory(), 0);
    EXPECT_EQ(FileHelper(path("none")).IsDirectory(), 0);
    std::vector<std::string> list{"kept"};
    EXPECT_EQ(FileHelper().FindFiles(path("*.txt"), list), 2u);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", path("a.txt"), path("b.txt")}));
    // "*.*" finds the folder sub as well, although its name has no dot: two files and one folder
    // make 3.
    EXPECT_EQ(FileHelper().FindFiles(path("*.*"), list), 3u);
}

TEST_F(FileHelperTest, ClearAttributesGivesWriteBackAndMoveRenames) {
    ScriptedBoxes boxes;
    writeFile(path("ro"), "r");
    chmod(path("ro").c_str(), 0444);
    FileHelper helper(path("ro"));
    // 0 means success here, unlike Delete, Copy and MoveTo, which return 1.
    EXPECT_EQ(helper.ClearAttributes(), 0);
    struct stat st {};
    ASSERT_EQ(stat(path("ro").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    writeFile(path("other"), "o");
    helper.SetFlags(vazi::FileHelper_Quiet);
    // The quiet flag lets the move replace the existing file without a question. The helper's path
    // then follows the file to its new name, so further calls act on the moved file.
    EXPECT_EQ(helper.MoveTo(path("other")), 1);
    EXPECT_EQ(helper.GetPath(), path("other"));
    EXPECT_EQ(readFile(path("other")), "r");
    EXPECT_FALSE(fs::exists(path("ro")));
}

} // namespace
