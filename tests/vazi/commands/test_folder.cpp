// Folder utilities: making and removing folders, tree copy, tree removal and the folder
// search, with links that point out of the tree.
#include "vazi/commands/FolderUtilities.h"

#include "support/TempDir.h"
#include "test_scratch_folder.h"
#include "vazi/commands/FileHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using testboxes::ScriptedBoxes;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;
using vazi::FolderUtility;
using vazi::LastPreviewError;

namespace {

constexpr std::int32_t Y = vazi::kAnswerYes, N = vazi::kAnswerNo, C = vazi::kAnswerCancel;

// Keeps a second temporary folder beside the scratch folder. The trees built in the tests hold
// links into it, so code that follows a link out of its tree changes or removes files that
// expectOutsideUntouched looks at.
class FolderTest : public testboxes::ScratchFolderTest {
  protected:
    // The override hides the base version, so the scratch folder is set up only because it is
    // called here.
    void SetUp() override {
        ScratchFolderTest::SetUp();
        fs::create_directories(outside / "dir");
        writeFile(outside / "file.txt", "outside file");
        writeFile(outside / "dir" / "inner.txt", "outside inner");
    }
    // Lies apart from the scratch folder, so removing a tree in the scratch folder can reach it
    // only through a link.
    TempDir outside;

    // Every path below a folder, links not followed.
    static std::vector<std::string> treeOf(const std::string& root) {
        // Directory iteration has no fixed order; sorting makes two listings of the same tree
        // comparable with ==.
        std::vector<std::string> paths;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            paths.push_back(fs::relative(entry.path(), root).string());
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // Reads the contents instead of asking whether the files exist, so a file that was emptied or
    // overwritten through a link is noticed as well as a deleted one.
    void expectOutsideUntouched() {
        EXPECT_EQ(readFile(outside / "file.txt"), "outside file");
        EXPECT_EQ(readFile(outside / "dir" / "inner.txt"), "outside inner");
    }

    // src/A/B/f.txt, src/top.txt, and two links pointing out of the tree.
    void makeSourceTree() {
        // create_directories makes src, A and B in one call and has to come first, since the files
        // and links are placed inside them.
        fs::create_directories(path("src/A/B"));
        writeFile(path("src/A/B/f.txt"), "deep");
        writeFile(path("src/top.txt"), "top");
        fs::create_symlink(outside / "dir", path("src/A/dirlink"));
        fs::create_symlink(outside / "file.txt", path("src/filelink"));
    }
};

// Two failures are told apart: 1053 when the folder is already there, 1054 when its parent is
// missing. Parents are not created along the way, so a caller has to make folders from the top
// down.
TEST_F(FolderTest, MakeFolderTellsWhyItFailed) {
    FolderUtility f;
    EXPECT_EQ(f.MakeFolder(path("new")), 1);
    EXPECT_EQ(LastPreviewError, 1000);
    EXPECT_EQ(f.MakeFolder(path("new")), 0);
    EXPECT_EQ(LastPreviewError, 1053);
    EXPECT_EQ(f.MakeSubFolder(path("missing"), "child"), 0);
    EXPECT_EQ(LastPreviewError, 1054);
    EXPECT_EQ(f.MakeSubFolder(path("new"), "child"), 1);
    EXPECT_TRUE(fs::is_directory(path("new/child")));
}

TEST_F(FolderTest, NameMatchesByContainedDriveOrWholePath) {
    // A bare drive matches any longer path that contains it, while other names must equal the
    // whole path: "/data" does not match "/data/x".
    EXPECT_EQ(FolderUtility::NameMatches("C:", "C:\\x"), 1);
    EXPECT_EQ(FolderUtility::NameMatches("/data", "/data"), 1);
    EXPECT_EQ(FolderUtility::NameMatches("/data", "/data/x"), 0);
}

// A copied link keeps its stored target, so it still points out of the tree. Had the walk entered
// the linked folder, inner.txt would appear below dst.
TEST_F(FolderTest, TreeCopyRebuildsFoldersAndCopiesLinksAsLinks) {
    makeSourceTree();
    fs::create_directory(path("dst"));
    ScriptedBoxes boxes;
    // The flag word is passed by address because the copy may change it: a Yes for all files has
    // to reach the caller's later copies.
    std::uint16_t flags = vazi::FileHelper_DefaultFlags;
    EXPECT_EQ(FolderUtility().CopyTree(path("src"), path("dst"), &flags), 1);
    EXPECT_TRUE(fs::is_directory(path("dst/A/B")));
    EXPECT_EQ(readFile(path("dst/A/B/f.txt")), "deep");
    EXPECT_EQ(readFile(path("dst/top.txt")), "top");
    ASSERT_TRUE(fs::is_symlink(path("dst/A/dirlink")));
    // read_symlink returns the text stored in the link without following it.
    EXPECT_EQ(fs::read_symlink(path("dst/A/dirlink")), outside / "dir");
    ASSERT_TRUE(fs::is_symlink(path("dst/filelink")));
    EXPECT_EQ(fs::read_symlink(path("dst/filelink")), outside / "file.txt");
    // Nothing of the linked folder was copied into the tree.
    EXPECT_FALSE(fs::exists(path("dst/A/inner.txt")));
    EXPECT_TRUE(boxes.boxes.empty());
    expectOutsideUntouched();
}

// Paths below the target are derived from those below the source, so extra separators at the end
// of a root must not shift where the relative part begins.
TEST_F(FolderTest, TreeCopyAndRemovalTakeRootsWithTrailingSeparators) {
    makeSourceTree();
    fs::create_directory(path("dst"));
    ScriptedBoxes boxes;
    for (const char* tail : {"/", "//"}) {
        SCOPED_TRACE(tail);
        // The second pass copies onto the result of the first, so overwriting must be allowed or
        // questions would come up.
        std::uint16_t flags = vazi::FileHelper_OverwriteAllowed;
        EXPECT_EQ(FolderUtility().CopyTree(path("src") + tail, path("dst") + tail, &flags), 1);
        EXPECT_EQ(readFile(path("dst/A/B/f.txt")), "deep");
        EXPECT_EQ(readFile(path("dst/top.txt")), "top");
        EXPECT_TRUE(fs::is_symlink(path("dst/filelink")));
    }
    // Nothing landed anywhere else below the target.
    std::vector<std::string> top;
    // Lists what really lies in the target. The checks above would pass even if misnamed entries
    // stood beside the right ones.
    for (const auto& e : fs::directory_iterator(path("dst")))
        top.push_back(e.path().filename().string());
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"A", "filelink", "top.txt"}));
    std::uint16_t quiet = vazi::FileHelper_Quiet | vazi::FileHelper_TreeRemove;
    EXPECT_EQ(FolderUtility().RemoveTree(path("dst") + "//", &quiet), 1);
    EXPECT_FALSE(fs::exists(path("dst")));
    EXPECT_TRUE(boxes.boxes.empty());
    expectOutsideUntouched();
}

// A link to a folder has to be deleted as an entry of its own. Entering it would remove inner.txt,
// and removing it as a folder would not work, since it is not one.
TEST_F(FolderTest, TreeRemovalTakesLinksAwayAndLeavesTheirTargets) {
    makeSourceTree();
    ScriptedBoxes boxes;
    std::uint16_t flags = vazi::FileHelper_Quiet | vazi::FileHelper_TreeRemove;
    EXPECT_EQ(FolderUtility().RemoveTree(path("src"), &flags), 1);
    EXPECT_FALSE(fs::exists(path("src")));
    EXPECT_TRUE(boxes.boxes.empty());
    expectOutsideUntouched();
    EXPECT_TRUE(fs::exists(outside / "dir"));
}

// One Yes covers the whole tree. Files, links and sub-folders inside it are then removed without
// further boxes, as long as nothing fails.
TEST_F(FolderTest, CopiedTreeWithLinksIsRemovedAfterAsking) {
    makeSourceTree();
    fs::create_directory(path("dst"));
    ScriptedBoxes boxes({Y});
    std::uint16_t flags = vazi::FileHelper_DefaultFlags;
    ASSERT_EQ(FolderUtility().CopyTree(path("src"), path("dst"), &flags), 1);
    EXPECT_EQ(FolderUtility().RemoveTreeAsking(path("dst")), 1);
    EXPECT_FALSE(fs::exists(path("dst")));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "ButtonRemove");
    // The question names the root of the tree, so the user sees what is about to go.
    EXPECT_EQ(boxes.boxes[0].text, "1352\r\n" + path("dst"));
    expectOutsideUntouched();
}

TEST_F(FolderTest, RemoveWalkWithoutAStartFolderStaysInItsTree) {
    // The scratch folder is the current directory: a file there under the tree's path
    // without its leading "/" is what a walk working outside its tree would delete.
    fs::create_directories(outside / "tree/sub");
    writeFile(outside / "tree/sub/f.txt", "in the tree");
    // Dropping the first character turns an absolute path such as /tmp/x/tree/sub/f.txt into
    // tmp/x/tree/sub/f.txt, which then names a file below the current directory.
    const std::string relative = (outside / "tree/sub/f.txt").string().substr(1);
    fs::create_directories(fs::path(path(relative)).parent_path());
    writeFile(path(relative), "under the current directory");

    ScriptedBoxes boxes;
    FolderUtility f; // start and selected folders empty
    std::uint16_t flags = vazi::FileHelper_Quiet | vazi::FileHelper_TreeRemove;
    // Walk is called directly, with both folders of the object still empty, so the paths it
    // deletes must come from its argument. If it joined them to the empty start folder, the decoy
    // in the scratch folder would be hit.
    EXPECT_EQ(f.Walk((outside / "tree").string(), &flags), 1);
    EXPECT_FALSE(fs::exists(outside / "tree/sub/f.txt"));
    EXPECT_FALSE(fs::exists(outside / "tree/sub"));
    EXPECT_EQ(readFile(path(relative)), "under the current directory");
    EXPECT_TRUE(boxes.boxes.empty());
    expectOutsideUntouched();
}

// The return value is left unchecked on purpose: whether the link itself goes is open here, only
// the content behind it must survive.
TEST_F(FolderTest, RemovalGivenALinkAsItsRootNeverEntersIt) {
    fs::create_directory_symlink(outside / "dir", path("rootlink"));
    ScriptedBoxes boxes;
    std::uint16_t flags = vazi::FileHelper_Quiet | vazi::FileHelper_TreeRemove;
    FolderUtility().RemoveTree(path("rootlink"), &flags);
    expectOutsideUntouched();
}

// The two answers are given at a, the first file in name order. The permission must then hold for
// b in the same folder and for c one level down, so the flag word has to travel into sub-folders.
TEST_F(FolderTest, ExistingTargetsAskOnceThenAllAreOverwritten) {
    fs::create_directories(path("src/sub"));
    fs::create_directories(path("dst/sub"));
    for (const char* name : {"a", "b", "sub/c"}) {
        writeFile(path(std::string("src/") + name), std::string("new ") + name);
        writeFile(path(std::string("dst/") + name), "old");
    }
    ScriptedBoxes boxes({Y, Y});
    std::uint16_t flags = vazi::FileHelper_DefaultFlags;
    EXPECT_EQ(FolderUtility().CopyTree(path("src"), path("dst"), &flags), 1);
    EXPECT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "1350\r\n" + path("dst/a"));
    EXPECT_EQ(boxes.boxes[1].text, "1351");
    EXPECT_EQ(readFile(path("dst/a")), "new a");
    EXPECT_EQ(readFile(path("dst/b")), "new b");
    EXPECT_EQ(readFile(path("dst/sub/c")), "new sub/c");
    // The permission is written back to the caller's word, so a following CopyTree with the same
    // word would not ask again.
    EXPECT_EQ(flags & vazi::FileHelper_OverwriteAllowed, vazi::FileHelper_OverwriteAllowed);
}

// Entries are handled in name order: a is copied, b fails, c is never reached. What was copied
// before the failure stays.
TEST_F(FolderTest, CopyStopsAtTheFirstFailingFileAndSaysWhere) {
    fs::create_directories(path("src"));
    writeFile(path("src/a"), "a");
    writeFile(path("src/b"), "b");
    writeFile(path("src/c"), "c");
    // The folder is given content so that it cannot simply be removed to make room for the file.
    fs::create_directories(path("dst/b/inside")); // a folder where the file b belongs
    ScriptedBoxes boxes;
    std::uint16_t flags = vazi::FileHelper_OverwriteAllowed;
    FolderUtility f;
    EXPECT_EQ(f.CopyTree(path("src"), path("dst"), &flags), 0);
    EXPECT_EQ(readFile(path("dst/a")), "a");
    EXPECT_FALSE(fs::exists(path("dst/c")));
    // After a failure the object holds the pair it was working on: the selected folder is the
    // target path and the start folder the source path of the failing entry.
    EXPECT_EQ(f.GetSelectedFolder(), path("dst/b"));
    EXPECT_EQ(f.GetStartFolder(), path("src/b"));
    EXPECT_EQ(LastPreviewError, 1052);
    ASSERT_FALSE(boxes.boxes.empty());
    // Only the last box is compared, since others may come before the final error message.
    EXPECT_EQ(boxes.boxes.back().text, "1052\r\n" + path("src/b"));
}

// A failed copy leaves the caller's flag word as it was, for a link as for a file.
TEST_F(FolderTest, CancelledCopyOfALinkOrAFileLeavesTheFlagWord) {
    fs::create_directories(path("src"));
    fs::create_directories(path("dst"));
    // Written once for both passes. It survives the first because cancelling must leave the target
    // as it was.
    writeFile(path("dst/entry"), "old");
    for (bool link : {true, false}) {
        SCOPED_TRACE(link ? "link" : "file");
        // Does nothing in the first pass. In the second it has to take the link away, because
        // writeFile on src/entry would otherwise write through it into the outside file.
        fs::remove(path("src/entry"));
        if (link)
            fs::create_symlink(outside / "file.txt", path("src/entry"));
        else
            writeFile(path("src/entry"), "new");
        ScriptedBoxes boxes({C});
        std::uint16_t flags = vazi::FileHelper_DefaultFlags;
        EXPECT_EQ(FolderUtility().CopyTree(path("src"), path("dst"), &flags), 0);
        // Cancelling changes the helper's own flag word, from 6 to 2 in the Cancel row of the file
        // helper's table. That change must not reach the caller, or the next copy would start with
        // one question already spent.
        EXPECT_EQ(flags, vazi::FileHelper_DefaultFlags);
        EXPECT_EQ(LastPreviewError, 1065);
        EXPECT_EQ(readFile(path("dst/entry")), "old");
    }
    expectOutsideUntouched();
}

// The source has a real folder sub, while the target has a link of that name. Since a link to a
// folder passes for a folder in many checks, the copy could place f.txt in the linked folder; it
// has to fail with 0 instead.
TEST_F(FolderTest, CopyNeverWritesThroughALinkStandingForATargetFolder) {
    fs::create_directories(path("src/sub"));
    writeFile(path("src/sub/f.txt"), "new");
    fs::create_directories(path("dst"));
    fs::create_directory_symlink(outside / "dir", path("dst/sub"));
    ScriptedBoxes boxes;
    std::uint16_t flags = vazi::FileHelper_Quiet;
    EXPECT_EQ(FolderUtility().CopyTree(path("src"), path("dst"), &flags), 0);
    EXPECT_FALSE(fs::exists(outside / "dir" / "f.txt"));
    expectOutsideUntouched();
}

// A target inside its source, however it is written, would copy its own copies: nothing is
// copied and the failure names the target. A sibling whose name merely starts alike is copied.
TEST_F(FolderTest, ATargetInsideItsSourceCopiesNothingAndSaysSo) {
    makeSourceTree();
    fs::create_directory_symlink(path("src/A"), path("linkToA"));
    fs::create_directory_symlink(path("src"), path("linkToSrc"));
    struct Case {
        const char* what;
        std::string source;
        std::string target;
    };
    // The cases differ in how the overlap is hidden. Some need links resolved on the source or
    // target side, one needs the missing end of a path handled, and the last combines a relative
    // path with "..". The relative one relies on the scratch folder being the current directory.
    for (const Case& c : std::vector<Case>{{"sub-folder", path("src"), path("src/A")},
                                           {"not made yet", path("src"), path("src/A/new/deeper")},
                                           {"the source itself", path("src"), path("src/")},
                                           {"through a link", path("src"), path("linkToA")},
                                           {"source through a link", path("linkToSrc"), path("src/A/B")},
                                           {"relative", "src", "src/A/../A/B"}}) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, just before the copy, so that a folder created on the way to a
        // refusal would count as a change too.
        const auto before = treeOf(path("src"));
        ScriptedBoxes boxes;
        std::uint16_t flags = vazi::FileHelper_OverwriteAllowed;
        // Reset, so that the 1050 of the previous case cannot pass for this one's.
        LastPreviewError = 1000;
        EXPECT_EQ(FolderUtility().CopyTree(c.source, c.target, &flags), 0);
        EXPECT_EQ(LastPreviewError, 1050);
        EXPECT_EQ(treeOf(path("src")), before);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        // The message shows the target as the caller wrote it, not the resolved path.
        EXPECT_EQ(boxes.boxes[0].text, "1050\r\n" + c.target);
    }
    ScriptedBoxes none;
    std::uint16_t quiet = vazi::FileHelper_Quiet;
    // Quiet drops the box but not the refusal.
    EXPECT_EQ(FolderUtility().CopyTree(path("src"), path("src/A"), &quiet), 0);
    EXPECT_TRUE(none.boxes.empty());

    // src2 begins with the text src but lies beside it, so the comparison has to respect the
    // borders between path parts.
    fs::create_directories(path("src2"));
    std::uint16_t flags = vazi::FileHelper_DefaultFlags;
    EXPECT_EQ(FolderUtility().CopyTree(path("src"), path("src2"), &flags), 1);
    EXPECT_EQ(readFile(path("src2/A/B/f.txt")), "deep");
    expectOutsideUntouched();
}

// Neither folder exists here, and the source is the one reported: 1058 with its path.
TEST_F(FolderTest, UnlistableSourceShowsTheListingError) {
    ScriptedBoxes boxes;
    std::uint16_t flags = vazi::FileHelper_DefaultFlags;
    EXPECT_EQ(FolderUtility().CopyTree(path("none"), path("dst"), &flags), 0);
    EXPECT_EQ(LastPreviewError, 1058);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "1058\r\n" + path("none"));
}

// The box and the stored error carry different numbers, 1057 for the user and 1002 for the caller.
// It is a plain message with one button, so no removal question comes first.
TEST_F(FolderTest, RemovingAMissingFolderSaysSo) {
    ScriptedBoxes boxes;
    EXPECT_EQ(FolderUtility().RemoveTreeAsking(path("none")), 0);
    EXPECT_EQ(LastPreviewError, 1002);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "ButtonRemove");
    EXPECT_EQ(boxes.boxes[0].text, "1057\r\n" + path("none"));
    EXPECT_EQ(boxes.boxes[0].type, vazi::kBoxOk);
}

// At this first question No and Cancel mean the same: the call returns 1, and 1002 is the sign
// that nothing was removed. At the retry question further down the two part ways.
TEST_F(FolderTest, NoOrCancelAtTheRemoveQuestionRemovesNothing) {
    fs::create_directories(path("keep/sub"));
    for (std::int32_t answer : {N, C}) {
        ScriptedBoxes boxes({answer});
        EXPECT_EQ(FolderUtility().RemoveTreeAsking(path("keep")), 1);
        EXPECT_EQ(LastPreviewError, 1002);
        EXPECT_TRUE(fs::exists(path("keep/sub")));
    }
}

TEST_F(FolderTest, QuietRemovalOfADeepTreeShowsNoBox) {
    fs::create_directories(path("t/a/b/c"));
    writeFile(path("t/a/b/c/x"), "x");
    writeFile(path("t/a/y"), "y");
    // A read-only file in the middle of the tree must neither stop the removal nor bring up a box.
    fs::permissions(path("t/a/y"), fs::perms::owner_read);
    ScriptedBoxes boxes;
    std::uint16_t flags = 17;
    EXPECT_EQ(FolderUtility().RemoveTree(path("t"), &flags), 1);
    EXPECT_FALSE(fs::exists(path("t")));
    EXPECT_TRUE(boxes.boxes.empty());
}

// No at a retry question gives that file up and goes on with the next entries without asking
// again; Cancel stops the whole removal.
TEST_F(FolderTest, GivingUpOneFileGoesOnQuietlyAndCancelStops) {
    // The locked folder is what makes the deletions fail, and permission bits do not hold back the
    // super-user.
    if (geteuid() == 0) GTEST_SKIP() << "the super-user removes files from a locked folder";
    for (std::int32_t answer : {N, C}) {
        SCOPED_TRACE(answer == N ? "No" : "Cancel");
        fs::create_directories(path("t/locked"));
        writeFile(path("t/locked/f1"), "1");
        writeFile(path("t/locked/f2"), "2");
        writeFile(path("t/z.txt"), "z");
        // Deleting a file needs write permission on its folder, not on the file. Read and execute
        // remain, so the walk can still list f1 and f2 and try them.
        fs::permissions(path("t/locked"), fs::perms::owner_read | fs::perms::owner_exec);
        // After Cancel the emptied root is still offered for removal, which fails again.
        ScriptedBoxes boxes(answer == N ? std::deque<std::int32_t>{Y, N} : std::deque<std::int32_t>{Y, C, C});
        const int result = FolderUtility().RemoveTreeAsking(path("t"));
        // Comes before the checks, because a failing ASSERT leaves the test at once and the locked
        // folder could then not be cleaned up.
        fs::permissions(path("t/locked"), fs::perms::owner_all);
        // With No, the boxes are the removal question and the retry for f1; f2 fails as well but
        // is passed over in silence. With Cancel, a third box follows for the root.
        ASSERT_EQ(boxes.boxes.size(), answer == N ? 2u : 3u);
        EXPECT_EQ(boxes.boxes[1].text, "1069\r\n" + path("t/locked/f1"));
        if (answer == C) {
            EXPECT_EQ(boxes.boxes[2].text, "1069\r\n" + path("t"));
        }
        EXPECT_TRUE(fs::exists(path("t/locked/f1")));
        EXPECT_TRUE(fs::exists(path("t/locked/f2")));
        if (answer == N) {
            EXPECT_EQ(result, 1);
            // z.txt comes after the locked folder in name order. That it is gone shows the walk
            // went on after giving up f1, and under Cancel its presence shows the walk stopped.
            EXPECT_FALSE(fs::exists(path("t/z.txt")));
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(LastPreviewError, 1065);
            EXPECT_TRUE(fs::exists(path("t/z.txt")));
        }
        // The second pass builds the same tree again and needs an empty place for it.
        fs::remove_all(path("t"));
    }
}

// The ask argument goes in and out: No at the question sets it to 0, so a caller that passes the
// same variable on is not asked about later folders. Giving up returns 1 with 1067, Cancel returns
// 0 with 1065.
TEST_F(FolderTest, RemoveFolderRetriesWhileAskedAndThenStopsAsking) {
    fs::create_directories(path("full/x"));
    {
        ScriptedBoxes boxes({Y, N});
        int ask = 1;
        EXPECT_EQ(FolderUtility().RemoveFolder(path("full"), ask), 1);
        EXPECT_EQ(ask, 0);
        EXPECT_EQ(LastPreviewError, 1067);
        EXPECT_EQ(boxes.boxes.size(), 2u);
    }
    {
        ScriptedBoxes boxes({C});
        int ask = 1;
        EXPECT_EQ(FolderUtility().RemoveFolder(path("full"), ask), 0);
        EXPECT_EQ(LastPreviewError, 1065);
    }
    int ask = 0;
    // A folder that is already gone counts as removed, as a missing file does for Delete.
    EXPECT_EQ(FolderUtility().RemoveFolder(path("gone"), ask), 1);
    EXPECT_EQ(LastPreviewError, 1000);
}

TEST_F(FolderTest, SearchFindsTheFirstFolderHoldingTheNameAndSkipsLinks) {
    fs::create_directories(path("root/a/plain"));
    fs::create_directories(path("root/b/Some_Target_Dir/deeper"));
    fs::create_directories(outside / "target_elsewhere");
    // The link comes before b in name order and leads to a folder whose name also contains
    // "target", so a search that followed links would have a wrong match waiting for it.
    fs::create_directory_symlink(outside.path(), path("root/a/link"));
    ScriptedBoxes boxes;
    FolderUtility f;
    // The name need only be contained, and case does not count: "target" finds Some_Target_Dir.
    EXPECT_EQ(f.FindFolderUnder(path("root"), "target"), path("root/b/Some_Target_Dir"));
    // This name exists only behind the link. A search without a match returns the folder it
    // started from, so a caller has to compare the result with the root to know whether anything
    // was found.
    EXPECT_EQ(f.FindFolderUnder(path("root"), "elsewhere"), path("root"));
    EXPECT_EQ(f.FindFolderUnder(path("root"), "nowhere"), path("root"));
    EXPECT_TRUE(boxes.boxes.empty());
}

// The scripted browser records the folder each call opens with, which is how the shortened "/data"
// can be checked at the end.
TEST_F(FolderTest, BrowserPreselectsTheStartFolderWithoutItsTrailingSeparator) {
    ScriptedBoxes boxes;
    FolderUtility f;
    f.SetTitle(std::string(200, 't'));
    boxes.browseAnswer = "/chosen";
    EXPECT_EQ(f.BrowseFrom("/data/"), "/chosen");
    // An empty answer stands for a cancelled browser.
    boxes.browseAnswer.clear();
    EXPECT_EQ(f.BrowseFrom(""), "/chosen"); // cancelled: the selection stays
    EXPECT_EQ(f.GetStartFolder(), "");
    // BrowseItem does not fall back on the earlier selection: when cancelled it returns an empty
    // string, where BrowseFrom returned "/chosen".
    EXPECT_EQ(f.BrowseItem(), "");
    EXPECT_EQ(boxes.browsedFrom, (std::vector<std::string>{"/data", "", ""}));
}

} // namespace
