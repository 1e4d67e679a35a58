// Names: object file names, image folder names, the split of an index value, the checks on
// names from printers and files and on typed names, printer entries and display names.
#include "ObjectsTestSupport.h"
#include "app/objects/SavedObject.h"

#include <gtest/gtest.h>

namespace {

// path is the expected return value. nameAfter is what the name argument must hold after the call,
// since the method changes it in place.
struct FileNameCase {
    const char* name;
    const char* extension;
    const char* path;
    const char* nameAfter;
};

TEST(ObjectFileName, ExamplesWithSlashPaths) {
    // Names are trimmed and put in capitals. A dot alone does not count as an extension, so "Fw
    // 1.0" still gets .HEX, while "Label.frm.old" already contains .FRM and gets nothing more. An
    // extension the method does not know, such as .TXT, is not added.
    const FileNameCase cases[] = {
        {"logo  ", ".VAR", "/store/Data001/LOGO.VAR", "LOGO.VAR"},
        {"Arial.ttf", ".TTF_SFP", "/store/Data001/ARIAL.TTF", "ARIAL.TTF"},
        {"Date", ".TTF_SFP", "/store/Data001/DATE.TTF_SFP", "DATE.TTF_SFP"},
        {"Label.frm.old", ".FRM", "/store/Data001/LABEL.FRM.OLD", "LABEL.FRM.OLD"},
        {"bitmap.sfp", ".TTF_SFP", "/store/Data001/BITMAP.SFP", "BITMAP.SFP"},
        {"Cust", ".CTM", "/store/Data001/CUST.CTM", "CUST.CTM"},
        {"Fw 1.0", ".HEX", "/store/Data001/FW 1.0.HEX", "FW 1.0.HEX"},
        {"readme", ".TXT", "/store/Data001/README", "README"},
        {"label", ".frm", "/store/Data001/LABEL", "LABEL"}, // the extension is compared exactly
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, because the argument is overwritten with the final name.
        std::string name = c.name;
        EXPECT_EQ(SavedObject::MakeObjectFullFileName("/store/Data001", name, c.extension), c.path) << c.name;
        EXPECT_EQ(name, c.nameAfter) << c.name;
    }
    // A folder that already ends with a slash must not get a second one.
    std::string trailingSlash = "x";
    EXPECT_EQ(SavedObject::MakeObjectFullFileName("/store/Data001/", trailingSlash, ".FRM"),
              "/store/Data001/X.FRM");
}

// One index value and the two parts expected from it. With an empty folder the whole value must
// come back as the title.
struct SplitCase {
    const char* value;
    const char* title;
    const char* folder; // empty: a directory entry
};

TEST(IndexValue, SplitsIntoTitleAndFolderOnlyForAFolderDataOneToNineNineNine) {
    const SplitCase cases[] = {
        {"Line 1,Data001", "Line 1", "Data001"},
        {"Line 2, after repair,Data003", "Line 2, after repair", "Data003"},
        {"Archive", "Archive", ""},
        {"Test,data005", "Test", "data005"},
        {"Test,Data12", "Test,Data12", ""},
        {"Test,Data000", "Test,Data000", ""},
        {"A,Data007 copy,Data009", "A,Data007 copy", "Data009"},
        {"A,Data/../005", "A,Data/../005", ""},
        {"X,Data..//001", "X,Data..//001", ""},
        {"T,DATA999", "T", "DATA999"},
        {"T,Data1000", "T,Data1000", ""},
        {"T,Data 12", "T,Data 12", ""},
        {"T,Data1x3", "T,Data1x3", ""},
        {"A,Data x;Data001", "A,Data x;Data001", ""}, // the folder must follow a comma
        {",Data001", "", "Data001"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // Filled beforehand, so the test notices if a value without a folder leaves the old
        // content in place.
        std::string folder = "old";
        const std::string title = SavedObject::SplitDataIniKey(c.value, folder);
        const std::string expectedTitle = std::string(c.folder).empty() ? c.value : c.title;
        EXPECT_EQ(title, expectedTitle) << c.value;
        EXPECT_EQ(folder, c.folder) << c.value;
        // Both split methods must agree on the title for each of these values.
        std::string folderOld;
        EXPECT_EQ(SavedObject::SplitDataIniKey_Old(c.value, folderOld), title);
    }
}

TEST(IndexValue, FolderNamesAndEntryValues) {
    EXPECT_EQ(SavedObject::MakeDataDirName(1), "Data001");
    EXPECT_EQ(SavedObject::MakeDataDirName(999), "Data999");
    EXPECT_EQ(SavedObject::JoinWithComma("Line 1", "Data004"), "Line 1,Data004");
    // The prefix is stored for the whole class and not per call, so it is set back to empty at the
    // end to keep it from reaching other tests.
    SavedObject::SetTreeKeyPrefix("Saved title");
    std::string folder;
    // The key is returned and the bare folder name comes back through the second argument, both
    // from the number 12.
    EXPECT_EQ(SavedObject::MakeDataIniKey(12, folder), "Saved title,Data012");
    EXPECT_EQ(folder, "Data012");
    SavedObject::SetTreeKeyPrefix("");
}

TEST(Names, FromPrintersAndFilesOnlyPlainFileNamesPass) {
    // Single dots, blanks inside the name and letters beyond ASCII are allowed.
    for (const char* good : {"LOGO", "Arial.ttf", "a b", "x.y.z", "Ünïcödé"})
        EXPECT_TRUE(SavedObject::IsSafeFileName(good)) << good;
    // Refused are blank names, both kinds of slash, the colon, two dots in a row even inside a
    // word, and control characters including DEL. The literal with \x1b is split because the b
    // after it is a hex digit.
    for (const char* bad : {"", "   ", "../../f", "/tmp/f", "a\\b", "c:x", "a..b", "..",
                            "a\x1b"
                            "b",
                            "tab\there", "del\x7f"})
        EXPECT_FALSE(SavedObject::IsSafeFileName(bad)) << bad;
}

TEST(Names, TypedNamesFollowOneRule) {
    using SavedObject::TypedName;
    // Both kinds are trimmed at the ends. A title may contain backslashes and brackets, a
    // directory may not.
    EXPECT_EQ(SavedObject::CleanTypedName("  Line 1  ", TypedName::Title), "Line 1");
    EXPECT_EQ(SavedObject::CleanTypedName("a\\b [1]", TypedName::Title), "a\\b [1]");
    // Allowed as a title, because the real folder is appended after a further comma and the split
    // takes the last one. As a directory entry the same text would be read as a title with a
    // folder, so it is refused there.
    EXPECT_EQ(SavedObject::CleanTypedName("Old,Data001", TypedName::Title), "Old,Data001");
    EXPECT_EQ(SavedObject::CleanTypedName(std::string(255, 'x'), TypedName::Title), std::string(255, 'x'));
    EXPECT_EQ(SavedObject::CleanTypedName(" 2019 ", TypedName::Directory), "2019");
    // Two digits do not form a folder name, so this entry cannot be mistaken for one.
    EXPECT_EQ(SavedObject::CleanTypedName("Test,Data12", TypedName::Directory), "Test,Data12");
    const std::pair<const char*, TypedName> refused[] = {
        {"", TypedName::Title},
        {"   ", TypedName::Title},
        {"a\tb", TypedName::Title},
        {"line\nbreak", TypedName::Directory},
        {"a\\b", TypedName::Directory},
        {"[x", TypedName::Directory},
        {"x]", TypedName::Directory},
        {"Old,Data001", TypedName::Directory},
        {"old,data999", TypedName::Directory},
    };
    for (const auto& [name, kind] : refused)
        EXPECT_FALSE(SavedObject::CleanTypedName(name, kind)) << name;
    // The limit for a title is 255 characters, and the case above shows that 255 still pass.
    EXPECT_FALSE(SavedObject::CleanTypedName(std::string(256, 'x'), TypedName::Title));
}

TEST(Names, FilesAreFoundByExactNameFirstThenInAnyCase) {
    // The two files differ only in case, so this test needs a file system that keeps such names
    // apart.
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "logo.var", "lower");
    // The path comes back with the name as it is on disk, not as it was asked for.
    EXPECT_EQ(SavedObject::FindFileInFolder(dir.str(), "LOGO.VAR"), dir.str() + "/logo.var");
    testsupport::writeFile(dir / "LOGO.VAR", "upper");
    // With both files present the exact name wins, whatever order the folder is listed in.
    EXPECT_EQ(SavedObject::FindFileInFolder(dir.str(), "LOGO.VAR"), dir.str() + "/LOGO.VAR");
    EXPECT_EQ(SavedObject::FindFileInFolder(dir.str(), "missing.var"), "");
    // A name that leads out of the folder gives the same empty result as a missing file.
    EXPECT_EQ(SavedObject::FindFileInFolder(dir.str(), "../x"), "");
    std::filesystem::create_directory(dir / "SUB");
    EXPECT_EQ(SavedObject::FindFileInFolder(dir.str(), "sub"), ""); // a folder is no file
}

class PrinterNames : public ::testing::Test {
  protected:
    objtest::Env env;
};

TEST_F(PrinterNames, EntriesAndTheirNumbers) {
    EXPECT_EQ(SavedObject::MakePrinterEntry("Line A", 7), "07-Line A");
    EXPECT_EQ(SavedObject::MakePrinterEntry("Big", 12), "12-Big");
    // The number is read from the front up to the first character that is no digit, so "1x-y"
    // gives 1 and "x1-y" gives 0. Without a dash there is no number at all and the result is -1,
    // even for "07".
    const std::pair<const char*, int16_t> back[] = {
        {"", -1},    {"07", -1},  {"07-", 7},  {"12-Line", 12},
        {"03-x", 3}, {"x1-y", 0}, {"1x-y", 1}, {"99-z", 99},
    };
    for (const auto& [entry, number] : back)
        EXPECT_EQ(SavedObject::GetPrinterNumberFromEntry(entry), number) << entry;
}

TEST_F(PrinterNames, DisplayNamesDescribeTheLink) {
    auto& printers = env.settings.ThePrinterNetwork;
    // Three additions are enough for the four entries filled below, so the list already holds one
    // printer. Item counts from 1.
    printers.Add(std::string());
    printers.Add(std::string());
    printers.Add(std::string());
    // Fills both the serial and the TCP fields of an entry, so the test shows that the type alone
    // decides which of them is displayed: 1000 gives address and port, 1001 the COM port.
    auto set = [&](int n, const char* name, int32_t type, int16_t port, const char* address,
                   int32_t tcpPort) {
        auto& p = printers.Item(n);
        p.stPrinterName = name;
        p.TheComm.GlobTypeCommunication = type;
        p.TheComm.cCommSerialPort.NumPort = port;
        p.TheComm.cCommTcpIpPort.Adress = address;
        p.TheComm.cCommTcpIpPort.NumPortClient = tcpPort;
    };
    set(1, "Line A", 1000, 1, "10.11.12.13", 9100);
    set(2, "Line B", 1001, 2, "", 0);
    set(3, "Line C", 1001, 99, "", 0);
    set(4, "Odd", 7, 2, "", 0);
    // Number 0 stands for no printer and is answered without a look into the list.
    EXPECT_EQ(SavedObject::PrinterDisplayName(0, env.settings), "No printer");
    EXPECT_EQ(SavedObject::PrinterDisplayName(1, env.settings), "01-Line A (Printer ->10.11.12.13:9100)");
    EXPECT_EQ(SavedObject::PrinterDisplayName(2, env.settings), "02-Line B (Printer ->COM2:)");
    // A serial port number of 99 is shown as no port at all and not as COM99.
    EXPECT_EQ(SavedObject::PrinterDisplayName(3, env.settings), "03-Line C (Printer ->No port)");
    // With a type that is neither of the two, the part after "Printer" stays empty, but the number
    // and name are still shown.
    EXPECT_EQ(SavedObject::PrinterDisplayName(4, env.settings), "04-Odd (Printer )");
    // One past the last entry throws, so callers must keep the number within the list.
    EXPECT_THROW(SavedObject::PrinterDisplayName(5, env.settings), std::out_of_range);
}

} // namespace
