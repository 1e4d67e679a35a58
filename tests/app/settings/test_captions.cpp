// Tree captions: built from a key and a value, and read back, in two languages whose labels
// differ in length.
#include "app/settings/AllObjects.h"
#include "test_settings_model_env.h"

#include <gtest/gtest.h>

namespace {

// One tree caption of a setting or of a level right.
struct CaptionCase {
    // second is handed over both when a caption is built and when it is read back. For parity it
    // carries the code, so the caption shows "Odd" while reading back gives "1006".
    std::string key, value, second;
    std::string english, french; // the caption built
    std::string readBack;        // what reading the caption back gives
};

// Reading back does not return the input for each row. Memory is shown in millions of bytes, so
// 2097152 and 4194304 become 2.10/4.19 and come back as that text with its unit. A backup interval
// of 0 is shown as Never and comes back as -1, and the last save and the link title give back
// their label instead of a value.
const std::vector<CaptionCase> kKeyCases = {
    {"CommData", "8", "", "Data bits: 8", "Bits de donnees: 8", "8"},
    {"LevelName", "Night", "", "Name: Night", "Nom du niveau: Night", "Night"},
    {"NetworkConnectionSpeed", "9600", "", "Speed: 9600", "Vitesse: 9600", "9600"},
    {"CommParity", "Odd", "1006", "Parity: Odd", "Parite: Odd", "1006"},
    {"BackgroundImage", "back.bmp", "/pictures/back.bmp", "Background image: back.bmp", "Image de fond: back.bmp",
     "/pictures/back.bmp"},
    {"DataStatus", "Ready", "", " Status: Ready", " Etat de l'imprimante: Ready", "Ready"},
    {"DataMemory", "2097152", "4194304", "Memory: 2.10/4.19 MB", "Memoire: 2.10/4.19 Mo", "2.10/4.19 MB|2.10/4.19 Mo"},
    {"DataRibbon", "120", "300", "Ribbon: 120/300m", "Ruban: 120/300metres", "120/300m|120/300metres"},
    {"SettingsBackupEveryXXXDays", "7", "", "Save every (days): 7", "Sauvegarde tous les (jours): 7", "7"},
    {"SettingsBackupEveryXXXDays", "0", "", "Save every (days): Never", "Sauvegarde tous les (jours): Jamais", "-1"},
    {"SettingsBackupLastSave", "01 02 2024", "", "Last save: 01 02 2024", "Derniere sauvegarde: 01 02 2024",
     "Last save: |Derniere sauvegarde: "},
    {"CommTitle", "x", "", "Link", "Liaison", "Link|Liaison"},
    {"DirFirmwareVal", "/fw", "", "/fw", "/fw", "/fw"},
    {"SYSDATE", "01/02/2003", "SYSDATE", "SYSDATE: 01/02/2003", "SYSDATE: 01/02/2003", "01/02/2003"},
    {"XP_SPEED", "12", "", ": 12", ": 12", "12"},
};

// A right reads back as YYY or NNN. A group heading and the password read back as NNN, so neither
// can pass for a granted right. An unknown name takes its label from second, and with second empty
// the caption is empty and reads back as NNN.
const std::vector<CaptionCase> kLevelCases = {
    {"[Level02][DataFonts]", "YYY", "", "Fonts: Yes", "Polices: Oui, accorde", "YYY"},
    {"[Level02][DataFonts]", "NNN", "", "Fonts: No", "Polices: Non, refuse", "NNN"},
    {"[Level03][DataFormatsPreview]", "YYY", "", "Preview: Yes", "Apercu avant impression: Oui, accorde", "YYY"},
    {"[Level04][DataMecaVariablesEditDelete]", "NNN", "", "Delete: No", "Supprimer: Non, refuse", "NNN"},
    {"[Level01][FunctionRepare]", "YYY", "", "Send: Yes", "Envoyer: Oui, accorde", "YYY"},
    {"[Level01][DataPrinterMemorySave]", "YYY", "", "Save: Yes", "Enregistrer: Oui, accorde", "YYY"},
    {"[Level02][SettingsDirectories]", "YYY", "", "Directories: Yes", "Repertoires: Oui, accorde", "YYY"},
    {"[Level02][LevelVisible]", "YYY", "2", "Level 2: Yes", "Niveau 2: Oui, accorde", "YYY"},
    {"[Level01][FunctionTitle]", "", "", "Functions", "Fonctions", "NNN"},
    {"[Level01][Password]", "s3cret", "s3cret", "Password: ********", "Mot de passe: ********", "NNN"},
    {"[Level01][Other]", "YYY", "Z", "Z: Yes", "Z: Oui, accorde", "YYY"},
    {"[Level01][Other]", "YYY", "", "", "", "NNN"},
};

// Runs each test once per language; the parameter is the name of the language section.
class Captions : public ::testing::TestWithParam<std::string> {
protected:
    SettingsTestEnv env;
    void SetUp() override {
        // Loads the texts first and is expected to start in English, so only the French run
        // switches. The assertion after it stops a run that would otherwise compare against the
        // wrong language.
        AllTexts::InitLanguage();
        if (GetParam() == "Francais") AllTexts::ChangeLanguage("Francais");
        ASSERT_EQ(AllTexts::CurrentLanguageSection(), GetParam());
    }
    bool french() const { return GetParam() == "Francais"; }
    // Read-back expectations that hold a label give both languages, English first.
    std::string pick(const std::string& both) const {
        // "Link|Liaison" gives "Link" in the English run and "Liaison" in the French one; a text
        // without a bar holds for both.
        const auto bar = both.find('|');
        if (bar == std::string::npos) return both;
        return french() ? both.substr(bar + 1) : both.substr(0, bar);
    }
};

TEST_P(Captions, SettingKeysBuildAndReadBack) {
    for (const auto& c : kKeyCases) {
        // A first argument of 0 builds a caption and 1 reads one back. The caption just built is
        // what gets read, so the two directions are checked against each other as well as against
        // the table.
        const std::string caption = AllObjects::Tree_CaptionForKey(0, c.key, c.value, c.second);
        EXPECT_EQ(caption, french() ? c.french : c.english) << c.key;
        EXPECT_EQ(AllObjects::Tree_CaptionForKey(1, c.key, caption, c.second), pick(c.readBack)) << c.key;
    }
}

TEST_P(Captions, LevelKeysBuildAndReadBack) {
    for (const auto& c : kLevelCases) {
        const std::string caption = AllObjects::Tree_CaptionForLevelKey(0, c.key, c.value, c.second);
        EXPECT_EQ(caption, french() ? c.french : c.english) << c.key;
        // Compared without pick, because YYY and NNN do not depend on the language.
        EXPECT_EQ(AllObjects::Tree_CaptionForLevelKey(1, c.key, caption, c.second), c.readBack) << c.key;
        if (c.key.find("Password") != std::string::npos) {
            // Searches for the clear password itself, which would catch it anywhere in the caption
            // and not only in place of the stars.
            EXPECT_EQ(caption.find(c.value), std::string::npos);
        }
    }
}

// Feeds in captions that the building direction would not produce, such as a fraction, a missing
// value or a text without a separator.
TEST_P(Captions, ReadBackEdgeCases) {
    const std::string prefix = french() ? "Sauvegarde tous les (jours): " : "Save every (days): ";
    // The fraction is dropped, so 2.5 days become 2, while the missing number on the next line
    // gives -1, the same result as Never.
    EXPECT_EQ(AllObjects::Tree_CaptionForKey(1, "SettingsBackupEveryXXXDays", prefix + "2.5", ""), "2");
    EXPECT_EQ(AllObjects::Tree_CaptionForKey(1, "SettingsBackupEveryXXXDays", prefix, ""), "-1");
    // The parity code comes from second alone, so the caption text does not matter.
    EXPECT_EQ(AllObjects::Tree_CaptionForKey(1, "CommParity", "anything at all", "1008"), "1008");
    EXPECT_EQ(AllObjects::Tree_CaptionForKey(1, "SYSDATE", "no separator", ""), "no separator");
    // An edited right caption with any other word refuses.
    const std::string fonts = french() ? "Polices: " : "Fonts: ";
    EXPECT_EQ(AllObjects::Tree_CaptionForLevelKey(1, "[Level02][DataFonts]", fonts + "maybe", ""), "NNN");
    // Text where a number is needed throws instead of giving a caption; the same goes for the
    // level number "two" on the next line.
    EXPECT_THROW(AllObjects::Tree_CaptionForKey(0, "DataMemory", "lots", "1"), std::invalid_argument);
    EXPECT_THROW(AllObjects::Tree_CaptionForLevelKey(0, "[Level02][LevelVisible]", "YYY", "two"),
                 std::invalid_argument);
}

// These names must match what CurrentLanguageSection returns, since SetUp compares the two. The
// three tests above run twice each, which makes six.
INSTANTIATE_TEST_SUITE_P(TwoLanguages, Captions, ::testing::Values("English", "Francais"));

// Slashes, colons and spaces are dropped and the digits keep their order, so 12/05/2006 10:32:00
// becomes 14 digits. A hyphen is not treated as a separator and stays.
TEST(CaptionsSeparators, DateAndTimeBecomeDigits) {
    EXPECT_EQ(AllObjects::RemoveSeparators("12/05/2006 10:32:00"), "12052006103200");
    EXPECT_EQ(AllObjects::RemoveSeparators("a-b"), "a-b");
}

} // namespace
