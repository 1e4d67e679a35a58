/*
 * Checks the profile functions on real ini files: what they answer when reading, and which bytes
 * they leave after writing or deleting. Reading tests write one shared fixture text to a fresh
 * temporary folder and query it, while writing tests call the functions in sequence and then
 * compare the whole file or read it back. Two failure tests make a write impossible and require
 * the old content to survive with no extra file beside it. The last tests hand the written files
 * to Python's configparser and require both readers to agree on sections, keys and values.
 */
#include "platform/Profile.h"
#include "platform/CodePage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace platform;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Shared by the table of reads, the integer test and the listing test, so an added or renamed key
// also changes the expected lists there. Repeats are deliberate: Name occurs twice in [Main], and
// [main] reopens the same section in other letters, which shows that the first occurrence answers.
// The byte C9 in the Accent key is a capital letter in Windows-1252, and the table asks for it by
// its small form, E9.
const char* kFixture = "; a comment line\r\n"
                       "orphan=before any section\r\n"
                       "[Main]\r\n"
                       "Name = Printer one  \r\n"
                       "Empty=\r\n"
                       "Quoted=\"  kept blanks  \"\r\n"
                       "Single='x'\r\n"
                       "Half=\"open\r\n"
                       "Number= 42abc\r\n"
                       "Negative=-17\r\n"
                       "NoNumber=abc\r\n"
                       "Equals=a=b=c\r\n"
                       "Accent\xC9=upper\r\n"
                       "Name=second spelling ignored\r\n"
                       "; Commented=no\r\n"
                       "\r\n"
                       "[ Spaced Section ]\r\n"
                       "key=v\r\n"
                       "[main]\r\n"
                       "Late=in a repeated section\r\n";

struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;
};

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

// A fresh folder, and the path of a profile file in it that does not exist yet.
class Profile : public ::testing::Test {
  protected:
    TempDir dir;
    // Initialised from dir, so it has to stay declared after it: members are constructed in the
    // order of their declaration.
    const std::string file = (dir / "f.ini").string();
};

// Every row gets its own folder and its own copy of the fixture, so no row depends on another. The
// default is a text that occurs nowhere in the fixture, which keeps "not found" apart from "found
// but empty": Main/Empty must give an empty string, Main/Missing must give <default>.
TEST_P(ProfileRead, AnswersValueOrDefault) {
    TempDir dir;
    const auto file = (dir / "f.ini").string();
    writeFile(file, kFixture);
    const auto& c = GetParam();
    EXPECT_EQ(profile::readString(file, c.section, c.key, "<default>"), c.expected)
        << c.section << "/" << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileRead,
    ::testing::Values(ReadCase{"Main", "Name", "Printer one"},          // trimmed both sides
                      ReadCase{"MAIN", "name", "Printer one"},          // case-insensitive names
                      ReadCase{"Main", "Empty", ""},                    // present but empty
                      ReadCase{"Main", "Missing", "<default>"},         // missing key
                      ReadCase{"Nowhere", "Name", "<default>"},         // missing section
                      ReadCase{"Main", "Quoted", "  kept blanks  "},    // matching quotes removed
                      ReadCase{"Main", "Single", "x"},                  // single quotes too
                      ReadCase{"Main", "Half", "\"open"},               // unmatched quote kept
                      ReadCase{"Main", "Equals", "a=b=c"},              // only the first '=' splits
                      ReadCase{"Main", "accent\xE9", "upper"},          // Windows-1252 letters fold
                      ReadCase{"Main", "Commented", "<default>"},       // comment lines are not keys
                      ReadCase{"Main", "orphan", "<default>"},          // lines before a section are ignored
                      ReadCase{"Spaced Section", "key", "v"},           // section name trimmed
                      ReadCase{"Main", "Late", "<default>"}));          // only the first section counts

// The fixture class only names the path and nothing creates the file here. Reads must then answer
// the caller's default, even a negative one such as -3, and the lists come back empty instead of
// reporting an error.
TEST_F(Profile, MissingFileGivesDefaultAndEmptyLists) {
    EXPECT_EQ(profile::readString(file, "A", "B", "dflt"), "dflt");
    EXPECT_EQ(profile::readInt(file, "A", "B", -3), -3);
    EXPECT_TRUE(profile::sectionNames(file).empty());
    EXPECT_TRUE(profile::keyNames(file, "A").empty());
    EXPECT_FALSE(profile::sectionExists(file, "A"));
}

// The default stands in for an absent key only, not for a value that is no number. " 42abc" gives
// 42 because reading stops at the first character that is not a digit, "abc" has no leading digits
// and gives 0 although the default is 5, and the absent key gives 5.
TEST_F(Profile, ReadsLeadingInteger) {
    writeFile(file, kFixture);
    EXPECT_EQ(profile::readInt(file, "Main", "Number", 0), 42);
    EXPECT_EQ(profile::readInt(file, "Main", "Negative", 0), -17);
    EXPECT_EQ(profile::readInt(file, "Main", "NoNumber", 5), 0);
    EXPECT_EQ(profile::readInt(file, "Main", "Absent", 5), 5);
}

TEST_F(Profile, ListsSectionsAndKeysInFileOrder) {
    writeFile(file, kFixture);
    EXPECT_EQ(profile::sectionNames(file), (std::vector<std::string>{"Main", "Spaced Section"}));
    // Names come back as the file spells them, whatever case the query uses. The second Name is
    // not listed again, and Late is missing because it stands in the repeated [main], which reads
    // do not reach either.
    EXPECT_EQ(profile::keyNames(file, "main"),
              (std::vector<std::string>{"Name", "Empty", "Quoted", "Single", "Half", "Number", "Negative",
                                        "NoNumber", "Equals", "Accent\xC9"}));
    EXPECT_TRUE(profile::keyNames(file, "Nowhere").empty());
}

// Tests the limit from both sides: a value of 3000 characters put in the file by other means is
// cut to 1023 on reading, and one of exactly 1023 written through writeString comes back whole.
TEST_F(Profile, LongValuesAreCutTo1023) {
    const std::string longValue(3000, 'x');
    writeFile(file, "[S]\nK=" + longValue + "\n");
    EXPECT_EQ(profile::readString(file, "S", "K", "").size(), 1023u);
    ASSERT_TRUE(profile::writeString(file, "S", "J", std::string(1023, 'y')));
    EXPECT_EQ(profile::readString(file, "S", "J", ""), std::string(1023, 'y'));
}

// The third write finds [First] under another case and adds C at the end of its keys, ahead of the
// blank line that separates it from [Second]. The fourth replaces the value of A but keeps the
// key's spelling in the file, so the line reads A=changed and not a=changed. A new file gets CR LF
// line ends.
TEST_F(Profile, WriteCreatesFileAndSectionAndReplacesValues) {
    ASSERT_TRUE(profile::writeString(file, "First", "A", "1"));
    ASSERT_TRUE(profile::writeString(file, "Second", "B", "2"));
    ASSERT_TRUE(profile::writeString(file, "first", "C", "3"));
    ASSERT_TRUE(profile::writeString(file, "FIRST", "a", "changed"));
    EXPECT_EQ(readFile(file), "[First]\r\nA=changed\r\nC=3\r\n\r\n[Second]\r\nB=2\r\n");
}

// The file uses bare LF, so the inserted line must end in LF too. It goes right after A=1 and
// before the blank line; placed after that line, it would still belong to [S] but look like part
// of [T].
TEST_F(Profile, WriteKeepsCommentsAndLineEndsOfExistingFile) {
    writeFile(file, "; keep me\n[S]\nA=1\n\n[T]\nB=2\n");
    ASSERT_TRUE(profile::writeString(file, "S", "New", "x"));
    EXPECT_EQ(readFile(file), "; keep me\n[S]\nA=1\nNew=x\n\n[T]\nB=2\n");
}

// A line break or bracket in a section name, '=' in a key, or a line break in a value would read
// back as different sections or keys than the caller named. An empty section name is refused as
// well. The final comparison covers all four calls, so a refusal must not touch a single byte.
TEST_F(Profile, RefusesNamesAndValuesThatWouldBreakTheLayout) {
    ASSERT_TRUE(profile::writeString(file, "S", "A", "1"));
    const std::string before = readFile(file);
    EXPECT_FALSE(profile::writeString(file, "S]\r\n[T", "A", "1"));
    EXPECT_FALSE(profile::writeString(file, "S", "A=B", "1"));
    EXPECT_FALSE(profile::writeString(file, "S", "A", "1\r\n[Injected]\r\nX=1"));
    EXPECT_FALSE(profile::writeString(file, "", "A", "1"));
    EXPECT_EQ(readFile(file), before);
}

// Deleting works on names without regard to case and takes repeated sections along: after
// deleteSection for S, the later [s] must be gone too, or sectionNames would list it beside T.
// Deleting a key from a section that does not exist succeeds, since the key is absent afterwards.
TEST_F(Profile, DeletesKeysAndSections) {
    writeFile(file, "[S]\r\nA=1\r\nB=2\r\n[T]\r\nC=3\r\n[s]\r\nD=4\r\n");
    ASSERT_TRUE(profile::deleteKey(file, "s", "a"));
    EXPECT_EQ(profile::keyNames(file, "S"), (std::vector<std::string>{"B"}));
    ASSERT_TRUE(profile::deleteSection(file, "S"));
    EXPECT_EQ(profile::sectionNames(file), (std::vector<std::string>{"T"}));
    EXPECT_TRUE(profile::deleteKey(file, "Nowhere", "X"));
}

TEST_F(Profile, FailedWriteLeavesOldFile) {
    ASSERT_TRUE(profile::writeString(file, "S", "A", "1"));
    // A file-size limit makes the write fail half-way, whoever runs the test.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process when a write passes the limit. While it is ignored, the
    // write call fails with an error instead, which writeString can report.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // The old file takes 10 bytes and the new one would need more than 500, so 64 lies between
    // them. Only the soft limit is lowered; the hard one stays, so an ordinary user may raise the
    // soft limit again below.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = profile::writeString(file, "S", "B", std::string(500, 'x'));
    // Limit and signal handler are put back before any check runs, because they hold for the whole
    // process and would also hit the test output and later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(profile::readString(file, "S", "A", ""), "1");
    EXPECT_EQ(profile::readString(file, "S", "B", "none"), "none");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "temporary file left";
}

// Replacing a file by renaming another over it needs write permission on the folder only, so the
// file's own mode must be respected separately. Changing a value, adding a section, and deleting a
// key or a section are each tried, then content, mode and folder are compared.
TEST_F(Profile, ReadOnlyFileIsNeverWritten) {
    writeFile(file, "[S]\r\nA=1\r\n[T]\r\nB=2\r\n");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const std::string before = readFile(file);
    EXPECT_FALSE(profile::writeString(file, "S", "A", "changed"));
    EXPECT_FALSE(profile::writeString(file, "New", "K", "V"));
    EXPECT_FALSE(profile::deleteKey(file, "S", "A"));
    EXPECT_FALSE(profile::deleteSection(file, "T"));
    EXPECT_EQ(readFile(file), before);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "temporary file left";
    // Made writable again, the same file takes the write.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    EXPECT_TRUE(profile::writeString(file, "S", "A", "changed"));
    EXPECT_EQ(profile::readString(file, "S", "A", ""), "changed");
}

// Runs Python's configparser on the file and answers "section|key|value" lines.
std::string readWithConfigParser(const TempDir& dir, const std::string& file) {
    const std::string script = dir.str() + "/dump.py";
    // RawConfigParser leaves '%' in values alone, and strict=False accepts repeated sections and
    // keys instead of stopping with an error.
    writeFile(script, "import configparser,sys\n"
                      "c=configparser.RawConfigParser(strict=False)\n"
                      "c.read(sys.argv[1])\n"
                      "for s in c.sections():\n"
                      "  for k,v in c.items(s): print(s+'|'+k+'|'+v)\n");
    FILE* p = popen(("python3 " + script + " " + file).c_str(), "r");
    if (!p) return "<python did not start>";
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    // Output printed before the failure is kept and the marker is added to it, so the caller's
    // comparison fails and shows how far Python came.
    if (pclose(p) != 0) out += "<python failed>";
    return out;
}

// Files we write must read back the same in Python's configparser.
TEST_F(Profile, WrittenFilesReadBackInConfigParser) {
    const std::vector<std::tuple<std::string, std::string, std::string>> entries = {
        {"AllSettings", "Language", "English"},
        {"AllSettings", "Path", "/home/user/My Formats"},
        {"Printer01", "Name", "Line 3 - left"},
        {"Printer01", "Empty", ""},
        {"Printer01", "Number", "9100"},
    };
    for (const auto& [s, k, v] : entries) ASSERT_TRUE(profile::writeString(file, s, k, v));
    // configparser lowers key names but leaves section names and values as they are. The key
    // written with an empty value must come back as an empty string, not vanish.
    EXPECT_EQ(readWithConfigParser(dir, file), "AllSettings|language|English\n"
                                               "AllSettings|path|/home/user/My Formats\n"
                                               "Printer01|name|Line 3 - left\n"
                                               "Printer01|empty|\n"
                                               "Printer01|number|9100\n");
}

// The same lines from our own reader (key names lowered, as configparser gives them).
std::string readWithProfile(const std::string& file) {
    std::string out;
    // Walks sections and entries in file order, the order configparser prints them in, so the two
    // texts can be compared directly.
    for (const auto& s : profile::sectionNames(file))
        for (const auto& [k, v] : profile::sectionEntries(file, s)) out += s + "|" + toLower(k) + "|" + v + "\n";
    return out;
}

// Replacing, inserting into an earlier section, deleting and adding keep the file one that
// configparser reads exactly as we do.
TEST_F(Profile, EditedFilesReadBackInConfigParserAsWeReadThem) {
    ASSERT_TRUE(profile::writeString(file, "AllSettings", "Language", "Language2"));
    ASSERT_TRUE(profile::writeString(file, "Printer01", "Name", "Line 3"));
    ASSERT_TRUE(profile::writeString(file, "Printer02", "Name", "Line 4"));
    ASSERT_TRUE(profile::writeString(file, "allsettings", "Folder", "/home/user/My Formats"));
    // The value holds a colon, which configparser also accepts between key and value. The '='
    // comes first in the line, so both readers split at the same place.
    ASSERT_TRUE(profile::writeString(file, "PRINTER01", "Link", "9100:127.0.0.1"));
    ASSERT_TRUE(profile::writeString(file, "Printer01", "NAME", "Line 3 - left"));
    ASSERT_TRUE(profile::writeString(file, "Printer01", "Empty", ""));
    // The outer blanks are lost on the way and the two inner ones stay: the expected value is
    // "inner blanks  kept".
    ASSERT_TRUE(profile::writeString(file, "Printer02", "Padded", "  inner blanks  kept  "));
    ASSERT_TRUE(profile::deleteKey(file, "Printer02", "Name"));
    ASSERT_TRUE(profile::writeString(file, "Printer03", "Name", "Line 5"));
    ASSERT_TRUE(profile::deleteSection(file, "Printer03"));
    ASSERT_TRUE(profile::writeString(file, "Last", "Key", "x=y; not a comment"));

    const std::string ours = readWithProfile(file);
    // Compared with a fixed text first, so that the check against configparser below cannot pass
    // with both readers giving the same wrong answer.
    EXPECT_EQ(ours, "AllSettings|language|Language2\n"
                    "AllSettings|folder|/home/user/My Formats\n"
                    "Printer01|name|Line 3 - left\n"
                    "Printer01|link|9100:127.0.0.1\n"
                    "Printer01|empty|\n"
                    "Printer02|padded|inner blanks  kept\n"
                    "Last|key|x=y; not a comment\n");
    EXPECT_EQ(readWithConfigParser(dir, file), ours) << readFile(file);
}

} // namespace
