// The language-file object: text ids, selection, borrowed INI files.
#include "vazi/commands/LanguageFile.h"

#include "vazi/commands/DisplayTexts.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::TempDir;
using testsupport::writeFile;
using vazi::LanguageFile;

namespace {

// Language texts are reached in steps: a selection key stored under AllSettings is looked up under
// Language, and the name found there is the section that holds the texts. The parameterized test
// covers ParseTextId, which decides whether a key means a built-in display text or an entry in the
// file. The fixture tests then follow the selection through reading, repair and change, checking
// both the object and what is left in the INI file.
struct IdCase {
    std::string key;
    int id;
};

class TextId : public ::testing::TestWithParam<IdCase> {};

TEST_P(TextId, KeysWithoutLettersUpTo198AreDisplayTextIds) {
    // The key is printed in quotes so that leading blanks and tabs can be seen in a failure
    // message.
    EXPECT_EQ(LanguageFile::ParseTextId(GetParam().key), GetParam().id) << '"' << GetParam().key << '"';
}

// Leading white space and a sign are accepted and reading stops at the first other character, so
// 1.5 gives 1 and a key without digits gives 0. A letter, even an accented one, or a number above
// 198 gives -1, and so does one too large for an int. The accented key is split into two literals
// because the hex escape would otherwise swallow the digit 1.
INSTANTIATE_TEST_SUITE_P(Keys, TextId,
                         ::testing::Values(IdCase{"150", 150}, IdCase{"007", 7}, IdCase{" 12", 12},
                                           IdCase{"\t12", 12}, IdCase{"\n12", 12}, IdCase{"+12", 12},
                                           IdCase{"1.5", 1}, IdCase{"1 2", 1}, IdCase{"", 0}, IdCase{"-", 0},
                                           IdCase{"-5", -5}, IdCase{"198", 198}, IdCase{"199", -1},
                                           IdCase{"12a", -1}, IdCase{"T150", -1},
                                           IdCase{"\xE9"
                                                  "1",
                                                  -1}, // an accented letter
                                           IdCase{"99999999999999999999", -1}, IdCase{"#", 0}));

class LanguageFileObject : public ::testing::Test {
  protected:
    void SetUp() override {
        // MyLanguage3 is deliberately not of the form Language plus number. The entry 150=stored
        // is a decoy for an id that must be answered from the built-in texts.
        writeFile(dir / "lang.ini", "[AllSettings]\nLanguage=MyLanguage3\n"
                                    "[Language]\nLanguage1=English\nMyLanguage3=Deutsch\n"
                                    "[English]\n1000=Hello\n"
                                    "[Deutsch]\n1000=Hallo\n150=stored\n");
    }
    std::string path() const { return (dir / "lang.ini").string(); }
    TempDir dir;
};

TEST_F(LanguageFileObject, AnyValueHoldingLanguageIsTakenAsTheSelectionKey) {
    const LanguageFile language(path());
    std::string selection;
    EXPECT_EQ(language.ReadLanguageSelection(selection), LanguageFile::kSelectionFound);
    EXPECT_EQ(selection, "MyLanguage3");
    // MyLanguage3 is selected and listed as Deutsch, which makes Deutsch the section for lookups
    // without a section name.
    EXPECT_EQ(language.GetSection(), "Deutsch");
    EXPECT_EQ(language.GetStringInLanguage("1000", "?"), "Hallo");
    // 150 is at most 198 and so counts as a display text id, while 1000 above is beyond that range
    // and is read from the file.
    EXPECT_EQ(language.GetStringInLanguage("150", "?"), vazi::FirmwareText("Deutsch", 150)); // not "stored"
    EXPECT_EQ(language.GetStringInSection("English", "1000", "?"), "Hello");
    EXPECT_EQ(language.GetStringInSection("English", "1001", "dflt"), "dflt");
    EXPECT_EQ(language.ReadLanguageName("Language1"), "English");
    EXPECT_EQ(language.ReadLanguageName("Language9"), "");
}

TEST_F(LanguageFileObject, InvalidSelectionReadsAsUnknown) {
    // The lower-case spelling is not accepted as a selection, although INI section and key names
    // match without case.
    writeFile(dir / "lang.ini", "[AllSettings]\nLanguage=language2\n");
    const vazi::IniFile ini(path());
    const LanguageFile language(ini); // borrowed: the resolution repairs the selection
    // The object refers to the caller's IniFile instead of a copy, so ini has to outlive language,
    // as the order of the declarations ensures.
    EXPECT_EQ(&language.GetIniFile(), &ini);
    std::string selection;
    EXPECT_EQ(language.ReadLanguageSelection(selection), LanguageFile::kSelectionFound);
    EXPECT_EQ(selection, "Language1");
    // Spoils the file again after construction. Reading the selection goes back to the file and
    // reports the bad value without repairing it; the repair seen above happened when the object
    // was built.
    writeFile(dir / "lang.ini", "[AllSettings]\nLanguage=language2\n");
    EXPECT_EQ(language.ReadLanguageSelection(selection), LanguageFile::kNoSelection);
    EXPECT_EQ(selection, "Unknown");
}

TEST_F(LanguageFileObject, AGivenSectionIsKeptAndSetLanguageSectionSearchesOnlyNumberedKeys) {
    // The file has no Italiano section; a name given to the constructor is taken without being
    // looked up.
    LanguageFile language(path(), "Italiano");
    EXPECT_EQ(language.GetSection(), "Italiano");
    language.SetLanguageSection("Deutsch"); // listed under MyLanguage3 only: not found
    EXPECT_EQ(language.GetSection(), "Italiano");
    // Read through a separate object to show that the failed search left the stored selection
    // alone too.
    EXPECT_EQ(vazi::IniFile(path()).ReadString("AllSettings", "Language", ""), "MyLanguage3");
    // English is listed under Language1, so the call changes the section in the object and also
    // writes the selection key to the file.
    language.SetLanguageSection("English");
    EXPECT_EQ(language.GetSection(), "English");
    EXPECT_EQ(vazi::IniFile(path()).ReadString("AllSettings", "Language", ""), "Language1");
}

} // namespace
