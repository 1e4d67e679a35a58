// INI file class: path rule, reading with defaults, listing limits, writing.
#include "vazi/commands/IniFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;
using vazi::IniFile;

namespace {

// Runs the test body in another current directory and goes back afterwards.
class CurrentDirectory {
  public:
    // The old directory is stored by the initializer, before the body changes it. The current
    // directory belongs to the whole process, so objects of this class have to be nested and not
    // overlapped.
    explicit CurrentDirectory(const std::filesystem::path& dir) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    // Running in the destructor, the return also happens when a fatal assertion leaves the test
    // body early.
    ~CurrentDirectory() { std::filesystem::current_path(saved_); }

  private:
    std::filesystem::path saved_;
};

// The folder in cwd has to exist, because changing to a missing one throws. The cases therefore
// use / and /tmp.
struct PathCase {
    std::string cwd;
    std::string name;
    std::string expected;
};

class IniFilePath : public ::testing::TestWithParam<PathCase> {};

// Just the resolved name is compared, so none of the listed INI files needs to exist.
TEST_P(IniFilePath, AbsoluteNamesStandAndOthersGoUnderTheCurrentDirectory) {
    const auto& c = GetParam();
    // Must come before the IniFile is built, since the constructor is what resolves a relative
    // name.
    CurrentDirectory cd(c.cwd);
    EXPECT_EQ(IniFile(c.name).GetFileName(), c.expected);
}

// A leading slash decides whether a name is absolute. //server/x.ini has one and keeps both
// slashes; the name with a drive letter has none and is joined like any relative name.
INSTANTIATE_TEST_SUITE_P(
    Rule, IniFilePath,
    ::testing::Values(PathCase{"/tmp", "/data/x.ini", "/data/x.ini"},  // used unchanged
                      PathCase{"/tmp", "x.ini", "/tmp/x.ini"},         // joined to the current directory
                      PathCase{"/", "x.ini", "/x.ini"},                // root: no doubled slash
                      PathCase{"/tmp", "sub/x.ini", "/tmp/sub/x.ini"}, // relative with folders
                      PathCase{"/tmp", "//server/x.ini", "//server/x.ini"},
                      PathCase{"/tmp", "C:\\data\\x.ini", "/tmp/C:\\data\\x.ini"})); // no drive letters here

TEST(IniFile, CurrentDirectoryIsReadOnceAtConstruction) {
    TempDir first, second;
    std::unique_ptr<IniFile> ini;
    {
        // The inner scope restores the original directory at its end, so by the time of the write
        // the process has left the first folder and moved to the second.
        CurrentDirectory cd(first.path());
        ini = std::make_unique<IniFile>("x.ini");
    }
    CurrentDirectory cd(second.path());
    EXPECT_EQ(ini->WriteString("S", "K", "V"), IniFile::kWritten);
    EXPECT_TRUE(std::filesystem::exists(first / "x.ini"));
    EXPECT_FALSE(std::filesystem::exists(second / "x.ini"));
}

class IniFileRead : public ::testing::Test {
  protected:
    void SetUp() override {
        // The data mixes the awkward forms on purpose: spaces around the equals sign and the
        // value, an empty value, quotes around spaces, and a commented-out key between real ones.
        writeFile(dir / "a.ini", "[Main]\r\nLanguage =  Deutsch  \r\nEmpty=\r\nQuoted=\"  x  \"\r\n"
                                 "[other]\r\nk1=1\r\nK2=2\r\n;comment=3\r\nk3=3\r\n");
    }
    TempDir dir;
    std::string path() const { return (dir / "a.ini").string(); }
};

TEST_F(IniFileRead, MissingKeySectionOrFileGiveTheDefaultAndEmptyValueGivesEmpty) {
    const IniFile ini(path());
    // A non-empty start value shows that the call overwrites the output, including with an empty
    // string.
    std::string out = "junk";
    // The result is 1 for a stored value and for a default alike, so it cannot be used to tell
    // whether the key exists.
    EXPECT_EQ(ini.ReadString("Main", "Missing", "English", out), 1);
    EXPECT_EQ(out, "English");
    // A key that is present with nothing after the equals sign counts as found, so the default is
    // not used.
    EXPECT_EQ(ini.ReadString("Main", "Empty", "English", out), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(ini.ReadString("Nowhere", "Language", "English", out), 1);
    EXPECT_EQ(out, "English");
    EXPECT_EQ(IniFile((dir / "none.ini").string()).ReadString("Main", "Language", "English", out), 1);
    EXPECT_EQ(out, "English");
}

TEST_F(IniFileRead, ValuesAreTrimmedAndNamesMatchWithoutCase) {
    const IniFile ini(path());
    EXPECT_EQ(ini.ReadString("MAIN", "language", ""), "Deutsch");
    // The quotes are removed but protect the spaces inside them, unlike the unquoted value above.
    EXPECT_EQ(ini.ReadString("Main", "Quoted", ""), "  x  ");
    EXPECT_EQ(ini.ReadString("OTHER", "k2", ""), "2");
}

TEST(IniFile, LongValuesAndLongDefaultsAreCutTo1023) {
    TempDir dir;
    writeFile(dir / "a.ini", "[S]\nK=" + std::string(3000, 'v') + "\n");
    const IniFile ini((dir / "a.ini").string());
    EXPECT_EQ(ini.ReadString("S", "K", ""), std::string(1023, 'v'));
    // The limit applies to the caller's default too, so a long default does not come back whole.
    EXPECT_EQ(ini.ReadString("S", "Missing", std::string(2000, 'd')), std::string(1023, 'd'));
}

TEST_F(IniFileRead, ListingsAppendInFileOrderAndCountOnlyTheAppended) {
    const IniFile ini(path());
    std::vector<std::string> names{"already"};
    // The vector is appended to and not cleared: it ends up with three entries while the result is
    // 2, the number added.
    EXPECT_EQ(ini.ReadSectionNames(names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"already", "Main", "other"}));
    std::vector<std::string> keys{"x", "y"};
    // The section is matched without regard to case, yet K2 is listed as spelled in the file. The
    // line starting with a semicolon is not counted as a key.
    EXPECT_EQ(ini.ReadKeyNames("OTHER", keys), 3);
    EXPECT_EQ(keys, (std::vector<std::string>{"x", "y", "k1", "K2", "k3"}));
    std::vector<std::string> none;
    EXPECT_EQ(ini.ReadKeyNames("Missing", none), 0);
    EXPECT_EQ(IniFile((dir / "none.ini").string()).ReadSectionNames(none), 0);
    EXPECT_TRUE(none.empty());
}

TEST(IniFile, SectionListingStopsAtSixteenKilobytesWithTheLastNameCut) {
    TempDir dir;
    std::string text;
    std::vector<std::string> all;
    for (int i = 0; i < 1000; ++i) {
        // Adding 1000 keeps the number at four digits from 1000 to 1999, so the names are equally
        // long and the limit falls at a predictable place.
        std::string name = "Section_" + std::to_string(1000 + i) + "_abcdefg"; // 20 characters
        all.push_back(name);
        text += "[" + name + "]\nk=v\n";
    }
    writeFile(dir / "big.ini", text);
    std::vector<std::string> names;
    // 16,382 bytes hold 780 names with their zero bytes, and two bytes of the next one.
    ASSERT_EQ(IniFile((dir / "big.ini").string()).ReadSectionNames(names), 781);
    ASSERT_EQ(names.size(), 781u);
    EXPECT_EQ(names[779], all[779]);
    EXPECT_EQ(names[780], "Se");
}

TEST(IniFile, WriteCreatesFileAndSectionAndReplacesValues) {
    TempDir dir;
    const IniFile ini((dir / "new.ini").string());
    EXPECT_EQ(ini.WriteString("AllSettings", "Language", "Language1"), IniFile::kWritten);
    // Different letter case must hit the existing entry and replace it instead of adding a second
    // section or key.
    EXPECT_EQ(ini.WriteString("allsettings", "LANGUAGE", "Language2"), IniFile::kWritten);
    EXPECT_EQ(ini.WriteString("Other", "K", "V"), IniFile::kWritten);
    EXPECT_EQ(ini.ReadString("AllSettings", "Language", ""), "Language2");
    // The raw file is searched because a leftover duplicate would stay hidden from ReadString if
    // it sat behind the new value.
    const std::string bytes = readFile(dir / "new.ini");
    EXPECT_EQ(bytes.find("Language1"), std::string::npos) << bytes;
}

TEST(IniFile, FailedWritesAnswer1002AndLeaveTheObjectUsable) {
    TempDir dir;
    const IniFile missingFolder((dir / "no" / "such" / "x.ini").string());
    EXPECT_EQ(missingFolder.WriteString("S", "K", "V"), IniFile::kNotWritten);
    // The failed write must not have created the missing folders as a side effect.
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
    const IniFile ini((dir / "x.ini").string());
    // Written out, this would become K=inject=V and read back as key K with the value inject=V, so
    // an equals sign in a key is turned down.
    EXPECT_EQ(ini.WriteString("S", "K=inject", "V"), IniFile::kNotWritten);
    // A line break in a value would end the entry and let the rest of the value be read as a
    // section header.
    EXPECT_EQ(ini.WriteString("S", "K", "line\r\n[Evil]"), IniFile::kNotWritten);
    EXPECT_EQ(ini.WriteString("S", "K", "V"), IniFile::kWritten);
    EXPECT_EQ(ini.ReadString("S", "K", ""), "V");
}

} // namespace
