/*
 * Checks the file, folder, temp file and INI helpers against real files in temporary folders, and
 * the folder chooser through scripted answers. Each test builds a ProgramFolder before it calls a
 * helper; its ui() collects the remarks the helpers raise, so a test can assert a result together
 * with its message, or that nothing was said. ErrorMng's pending failure is a second channel,
 * expected here for an unusable argument or value. Remarks add up within a test, so the expected
 * counts and indices depend on the order of its calls.
 */
#include "CoreTestSupport.h"

#include "app/core/FileManagement.h"
#include "app/core/ShellExe.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

using coretest::ProgramFolder;
namespace fs = std::filesystem;

TEST(FileNames, BuildAndSplit) {
    ProgramFolder folder;
    EXPECT_EQ(FileManagement::BuildFullFileName("/data/fonts", "A.TTF"), "/data/fonts/A.TTF");
    EXPECT_EQ(FileManagement::BuildFullFileName("/data/fonts/", "A.TTF"), "/data/fonts/A.TTF");
    // An absolute name wins: the folder is dropped instead of being put in front.
    EXPECT_EQ(FileManagement::BuildFullFileName("/data/fonts", "/abs/B.TTF"), "/abs/B.TTF");
    // Asked before the empty-folder call, so that the failure seen after it can only come from
    // that call.
    EXPECT_FALSE(ErrorMng::IsFailurePending());
    EXPECT_EQ(FileManagement::BuildFullFileName("", "A.TTF"), "A.TTF");
    EXPECT_TRUE(ErrorMng::IsFailurePending()) << "an empty folder is the caller's failure";
    ErrorMng::ClearPendingFailure();
    // The dot in the extension is optional; both spellings give exactly one dot.
    EXPECT_EQ(FileManagement::AddExtension("/d", "LOGO", "FRM"), "/d/LOGO.FRM");
    EXPECT_EQ(FileManagement::AddExtension("/d", "LOGO", ".FRM"), "/d/LOGO.FRM");

    std::string dir;
    std::string name;
    EXPECT_TRUE(FileManagement::SplitFullFileName("/data/fonts/A.TTF", dir, name));
    EXPECT_EQ(dir, "/data/fonts/");
    EXPECT_EQ(name, "A.TTF");
    // Without a slash there is no folder part. The split fails and empties both outputs, which
    // still held the values of the call before.
    EXPECT_FALSE(FileManagement::SplitFullFileName("A.TTF", dir, name));
    EXPECT_TRUE(dir.empty() && name.empty());
    // A slash in first place does not count as a folder either, so a name directly under the root
    // is refused.
    EXPECT_FALSE(FileManagement::SplitFullFileName("/A.TTF", dir, name));
}

TEST(FileNames, UniqueNameCountsPastTakenNames) {
    ProgramFolder folder;
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "LOGO.FRM", "x");
    testsupport::writeFile(dir / "LOGO000.FRM", "x");
    // The wanted name is cleaned first: the trailing blank goes, and .frm is dropped although the
    // extension is given as .FRM, which leaves LOGO. LOGO.FRM and LOGO000.FRM are taken, so the
    // three-digit counter, which starts at 000, stops at 001.
    EXPECT_EQ(FileManagement::GetUniqueFileName(dir.str(), "LOGO.frm ", ".FRM"), dir.str() + "/LOGO001.FRM");
    EXPECT_EQ(FileManagement::GetUniqueFileName(dir.str(), "NEW", ".FRM"), dir.str() + "/NEW.FRM");
}

TEST(Folders, TreeIsCreatedLevelByLevelAndExistenceLeavesTheCurrentFolder) {
    ProgramFolder folder;
    testsupport::TempDir dir;
    // Three missing levels and a trailing slash: the levels have to be made one after the other,
    // and the slash must not count as a fourth.
    const std::string deep = dir.str() + "/a/b/c/";
    const fs::path before = fs::current_path();
    EXPECT_FALSE(FileManagement::DirectoryExists(deep));
    EXPECT_TRUE(FileManagement::CreateDirectoryTree(deep));
    EXPECT_TRUE(FileManagement::DirectoryExists(deep));
    // Here /a exists already and only x is new; a level that is already there is no failure.
    EXPECT_TRUE(FileManagement::CreateDirectoryTree(dir.str() + "/a/x"));
    EXPECT_TRUE(fs::is_directory(dir / "a/x"));
    testsupport::writeFile(dir / "file", "x");
    // A regular file in the middle of the path cannot hold a folder, so the whole call fails.
    EXPECT_FALSE(FileManagement::CreateDirectoryTree(dir.str() + "/file/sub"));
    EXPECT_FALSE(FileManagement::DirectoryExists(dir.str() + "/file"));
    EXPECT_EQ(fs::current_path(), before);
}

TEST(TextFiles, RewriteLeavesExactlyTheNewTextAndCreateEmptyEmpties) {
    ProgramFolder folder;
    testsupport::TempDir dir;
    const std::string file = (dir / "Esc_ZH.Req").string();
    FileManagement::RewriteTextFile(file, "new");
    EXPECT_EQ(testsupport::readFile(file), "new\r\n");
    // Far longer than the next text: if the rewrite only overwrote the start, the rest of the 5000
    // letters would show up in the comparison.
    testsupport::writeFile(file, std::string(5000, 'o'));
    FileManagement::RewriteTextFile(file, "short");
    EXPECT_EQ(testsupport::readFile(file), "short\r\n");
    FileManagement::AppendTextToFile(file, "more");
    EXPECT_EQ(testsupport::readFile(file), "short\r\nmore\r\n");
    EXPECT_TRUE(FileManagement::CreateEmptyFile(file));
    EXPECT_EQ(testsupport::readFile(file), "");
    EXPECT_TRUE(folder.ui().remarks.empty());

    std::string text;
    // The length is given because the text holds a zero character; without it the string would end
    // after "a". The ten characters are a, zero, b, line feed and the six of "second".
    testsupport::writeFile(file, std::string("a\0b\nsecond", 10));
    EXPECT_TRUE(FileManagement::ReadWholeFile(file, text));
    EXPECT_EQ(text, std::string("a\0b\nsecond", 10));
    // The marker itself belongs to the result: four characters, up to and including the line feed.
    EXPECT_TRUE(FileManagement::ReadFileUpToMarker(file, "\n", text));
    EXPECT_EQ(text, std::string("a\0b\n", 4));
}

TEST(TextFiles, ALinkAtTheNameIsReplacedNeverWrittenThrough) {
    // One way of writing a file, with the content it must leave. The lambdas capture nothing, so
    // they convert to plain function pointers.
    struct Writer {
        const char* name;
        void (*write)(const std::string& file);
        const char* expected;
    };
    const Writer writers[] = {
        {"RewriteTextFile", [](const std::string& f) { FileManagement::RewriteTextFile(f, "ESC ZH"); },
         "ESC ZH\r\n"},
        {"CreateEmptyFile", [](const std::string& f) { EXPECT_TRUE(FileManagement::CreateEmptyFile(f)); },
         ""},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        // Built anew for each writer, so that links, files and remarks of one round cannot affect
        // the next.
        ProgramFolder folder;
        testsupport::TempDir outside;
        testsupport::TempDir dir;
        // The target lies in a folder of its own, which keeps it out of the entry count taken on
        // the link's folder below.
        const fs::path target = outside / "victim.txt";
        testsupport::writeFile(target, "outside text");
        ::chmod(target.c_str(), 0666);
        const fs::path name = dir / "Esc_ZH.Req";
        fs::create_symlink(target, name);

        w.write(name.string());
        EXPECT_EQ(testsupport::readFile(target), "outside text");
        EXPECT_FALSE(fs::is_symlink(name));
        EXPECT_TRUE(fs::is_regular_file(name));
        EXPECT_EQ(testsupport::readFile(name), w.expected);
        // The target was set to 0666 and the new file must have 0644, so a mode copied through the
        // link would be noticed. The mask keeps just the nine read, write and execute bits.
        EXPECT_EQ(fs::status(name).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::others_read)
            << "the permissions of the link's target are not taken over";
        // A link that leads nowhere is replaced the same way, and nothing is made where it points.
        fs::remove(name);
        // Opening such a link for writing in the ordinary way would create the file it points to.
        fs::create_symlink(outside / "not-yet", name);
        w.write(name.string());
        EXPECT_FALSE(fs::exists(outside / "not-yet"));
        EXPECT_EQ(testsupport::readFile(name), w.expected);
        // A regular file keeps its permissions; no temporary file is left beside it.
        ::chmod(name.c_str(), 0640);
        w.write(name.string());
        EXPECT_EQ(fs::status(name).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // Counts the entries of the folder: one means just the written file, with nothing left
        // over from the writing.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
        EXPECT_TRUE(folder.ui().remarks.empty());
    }
}

TEST(TextFiles, FailuresAreReportedWithTheirTexts) {
    ProgramFolder folder;
    const std::string missing = folder.path() + "no/such/folder/file.txt";
    FileManagement::RewriteTextFile(missing, "x");
    FileManagement::AppendTextToFile(missing, "x");
    // ASSERT stops the test here, because the lines below index into the remarks.
    ASSERT_EQ(folder.ui().remarks.size(), 2u);
    EXPECT_EQ(folder.ui().remarks[0].line1, "Error");
    EXPECT_EQ(folder.ui().remarks[0].line2, "Cannot open:" + missing);
    EXPECT_FALSE(fs::exists(missing));

    std::string text = "old";
    EXPECT_FALSE(FileManagement::ReadWholeFile(missing, text));
    ASSERT_EQ(folder.ui().remarks.size(), 3u);
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the prefix.
    EXPECT_EQ(folder.ui().remarks[2].line2.rfind("Cannot open (", 0), 0u);
    EXPECT_FALSE(FileManagement::ReadWholeFile("", text));
    EXPECT_EQ(FileManagement::GetFileLength(missing), 0);
    // The empty name and the length of the missing file add one remark between them, from three to
    // four.
    ASSERT_EQ(folder.ui().remarks.size(), 4u);

    // A folder is no text file: it does not open for reading and has no length.
    EXPECT_FALSE(FileManagement::ReadWholeFile(folder.path(), text));
    EXPECT_FALSE(FileManagement::ReadFileUpToMarker(folder.path(), "\n", text));
    EXPECT_EQ(FileManagement::GetFileLength(folder.path()), 0);
    ASSERT_EQ(folder.ui().remarks.size(), 7u);
    // The three calls on the folder raised the remarks with index 4 to 6.
    for (std::size_t i = 4; i < 7; ++i) EXPECT_EQ(folder.ui().remarks[i].line2.rfind("Cannot open (", 0), 0u) << i;
    EXPECT_FALSE(FileManagement::CreateEmptyFile(missing));

    // A write that runs out of room is reported as a write failure.
    if (fs::exists("/dev/full")) {
        // On Linux /dev/full opens normally and refuses every write for lack of space, which
        // separates a write failure from an open failure.
        FileManagement::AppendTextToFile("/dev/full", "x");
        // The last remark is looked at, so it does not matter how many the calls before it raised.
        EXPECT_EQ(folder.ui().remarks.back().line2, "Cannot write:/dev/full");
    }
}

TEST(FileFacts, SizesDatesAndAttributes) {
    ProgramFolder folder;
    testsupport::TempDir dir;
    const std::string file = (dir / "F.VAR").string();
    testsupport::writeFile(file, std::string(2560, 'x'));
    int64_t length = 0;
    // 2560 / 1024 = 2.5. The units show as their text numbers, 352 and 353, followed by two
    // question marks. The literal is split because two question marks and a closing bracket in a
    // row form a trigraph.
    EXPECT_EQ(FileManagement::GetFileSizeText(length, file), "2.5 352?" "? (2560 353?" "?)");
    EXPECT_EQ(length, 2560);
    // This variant divides by 1000 instead: 2560 / 1000 = 2.56.
    EXPECT_EQ(FileManagement::GetFileSizeKText(file), "2.56");

    std::string created, accessed, modified, attribute;
    EXPECT_TRUE(FileManagement::GetFileDateAndAttribute(file, created, accessed, modified, attribute));
    EXPECT_EQ(attribute, "N");
    EXPECT_FALSE(modified.empty());
    EXPECT_EQ(created, modified);
    ::chmod(file.c_str(), 0444);
    FileManagement::GetFileDateAndAttribute(file, created, accessed, modified, attribute);
    EXPECT_EQ(attribute, "R");
    FileManagement::GetFileDateAndAttribute(dir.str(), created, accessed, modified, attribute);
    EXPECT_EQ(attribute, "D");
    // The leading dot makes the file hidden and the mode makes it read-only, so two attributes
    // meet in one file.
    testsupport::writeFile(dir / ".hidden", "");
    ::chmod((dir / ".hidden").c_str(), 0444);
    FileManagement::GetFileDateAndAttribute((dir / ".hidden").string(), created, accessed, modified, attribute);
    EXPECT_EQ(attribute, "?") << "combinations give ?";
    EXPECT_TRUE(folder.ui().remarks.empty());

    // One call on a missing file raises two remarks, empties the dates and sets the attribute back
    // to N, although it held a question mark before.
    FileManagement::GetFileDateAndAttribute(dir.str() + "/missing", created, accessed, modified, attribute);
    EXPECT_EQ(folder.ui().remarks.size(), 2u);
    EXPECT_TRUE(created.empty() && modified.empty());
    EXPECT_EQ(attribute, "N");
}

TEST(TempFile, ProgramFolderThenFallbackThenPrivateFolder) {
    ProgramFolder folder;
    // A leftover from earlier use: the file must come back under the same name, but empty.
    testsupport::writeFile(folder / "TVL.TMP", "old");
    EXPECT_EQ(FileManagement::PrepareTempFile("/unused"), folder.path() + "TVL.TMP");
    EXPECT_EQ(testsupport::readFile(folder / "TVL.TMP"), "");

    testsupport::TempDir fallback;
    // An application folder that does not exist rules out the first choice, so the fallback is
    // used.
    Software::SetAppPath(folder.path() + "missing-folder");
    EXPECT_EQ(FileManagement::PrepareTempFile(fallback.str()), fallback.str() + "/TVL.TMP");
    EXPECT_TRUE(fs::exists(fallback / "TVL.TMP"));

    // With no fallback either, the file goes into a folder made for it.
    const std::string privateTemp = FileManagement::PrepareTempFile("");
    EXPECT_EQ(fs::path(privateTemp).filename(), "TVL.TMP");
    EXPECT_TRUE(fs::exists(privateTemp));
    struct stat st {};
    ASSERT_EQ(::stat(fs::path(privateTemp).parent_path().c_str(), &st), 0);
    // 077 covers the bits of group and others; none may be set, so the folder is open to its owner
    // alone.
    EXPECT_EQ(st.st_mode & 077, 0u);
    // A fallback that does not exist is treated like an empty one, and the same private folder
    // serves again.
    EXPECT_EQ(FileManagement::PrepareTempFile(folder.path() + "also-missing"), privateTemp);
}

TEST(ShellDelete, IsSilentFinalAndAMissingFileIsNoFailure) {
    ProgramFolder folder;
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "a", "x");
    EXPECT_TRUE(FileManagement::DeleteFileByShell((dir / "a").string()));
    EXPECT_FALSE(fs::exists(dir / "a"));
    // The second delete finds nothing and still reports success: what counts is that the file is
    // gone.
    EXPECT_TRUE(FileManagement::DeleteFileByShell((dir / "a").string()));
    FileManagement::DeleteFileInDirectory(dir.str(), "not-there");
    EXPECT_FALSE(ErrorMng::IsFailurePending());
    EXPECT_TRUE(folder.ui().remarks.empty());
}

TEST(IniFiles, ReadListWriteAndMissingFiles) {
    ProgramFolder folder;
    testsupport::TempDir dir;
    const std::string ini = (dir / "data.ini").string();
    std::string body = "[S]\r\nk=v\r\n[Many]\r\n";
    std::string expectedNames;
    // 150 names make 2590 characters with their terminators (10 of 16, 90 of 17, 50 of 18), well
    // above the 1024 tested below, so a list cut at that size would be noticed.
    for (int i = 0; i < 150; ++i) {
        const std::string name = "VariableNumber" + std::to_string(i);
        body += name + "=1\r\n";
        expectedNames += name + '\0';
    }
    testsupport::writeFile(ini, body);
    // Section and key are found regardless of case: "s" and "K" reach k in [S].
    EXPECT_EQ(ShellExe::ReadIniString(ini, "s", "K", "d"), "v");
    EXPECT_EQ(ShellExe::ReadIniString(ini, "S", "none", "d"), "d");
    EXPECT_GT(expectedNames.size(), 1024u);
    EXPECT_EQ(ShellExe::ReadIniSection(ini, "Many"), expectedNames);
    EXPECT_EQ(ShellExe::ReadIniSection(ini, "Nothing"), "");
    EXPECT_EQ(ShellExe::ReadIniInteger(ini, "Many", "VariableNumber3", 7), 1);
    ShellExe::WriteIniString(ini, "S", "k", "w");
    EXPECT_EQ(ShellExe::ReadIniString(ini, "S", "k", ""), "w");
    EXPECT_TRUE(folder.ui().remarks.empty());

    const std::string missing = (dir / "missing.ini").string();
    ShellExe::WriteIniString(missing, "S", "k", "v");
    EXPECT_FALSE(fs::exists(missing)) << "the writer never creates an INI file";
    // The default applies to a missing key, not to a missing file: that gives an empty text here
    // and -1 for the integer below.
    EXPECT_EQ(ShellExe::ReadIniString(missing, "S", "k", "d"), "");
    EXPECT_EQ(ShellExe::ReadIniInteger(missing, "S", "k", 5), -1);
    // One remark for each of the three calls on the missing file.
    ASSERT_EQ(folder.ui().remarks.size(), 3u);
    EXPECT_EQ(folder.ui().remarks[0].line1, "Error");
    EXPECT_EQ(folder.ui().remarks[0].line2, "File not found" + missing);
    EXPECT_EQ(folder.ui().remarks[1].line1, "Cannot read");
    EXPECT_FALSE(fs::exists(missing));

    // 70000 does not fit into 16 bits, whose largest unsigned value is 65535.
    testsupport::writeFile(ini, "[S]\r\nbig=70000\r\n");
    ShellExe::ReadIniInteger(ini, "S", "big", 0);
    EXPECT_TRUE(ErrorMng::IsFailurePending()) << "a value beyond 16 bits is the caller's failure";
}

TEST(FolderChooser, StartsOnTheFolderWithoutItsTrailingSlash) {
    ProgramFolder folder;
    folder.ui().folderAnswers = {"/chosen"};
    EXPECT_EQ(FileManagement::BrowseForDirectory(nullptr, "Pick", "/data/"), "/chosen");
    // The only scripted answer was used up by the first call; with none left the result is empty,
    // as after a cancel.
    EXPECT_EQ(FileManagement::BrowseForDirectory(nullptr, "Pick", "/data/"), "");
    EXPECT_EQ(folder.ui().prompts.size(), 2u);
    EXPECT_EQ(FileManagement::BrowseForDirectory(nullptr, "Pick", "/data"), "");
    EXPECT_EQ(FileManagement::BrowseForDirectory(nullptr, "Pick", "/"), "");
    EXPECT_EQ(folder.ui().folderStarts, (std::vector<std::string>{"/data", "/data", "/data", "/"}))
        << "one trailing slash is dropped; the root stays the root";
}
