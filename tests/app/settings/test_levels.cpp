// User levels: factory defaults, passwords enciphered at rest, the empty-password marker,
// unreadable passwords, and tree keys.
#include "app/settings/CSettings.h"
#include "platform/Secrets.h"
#include "test_loaded_settings.h"
#include "test_settings_model_env.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Pins down how the four user levels are loaded from the store, saved back and opened by password.
// Tests seed raw keys through settingsio or change levels in memory, then build a new settings
// object with Loaded() and compare it. SettingsTestEnv is constructed first wherever the store is
// used, because Loaded() and settingsio take no store argument yet work on the one that
// env.store() shows. A recurring theme is the difference between an empty password, which opens a
// level, and an unusable one, which does not.
TEST(Levels, AnEmptyStoreGivesTheFactoryLevels) {
    SettingsTestEnv env;
    auto s = Loaded();
    ASSERT_EQ(s->TheLevels.Count(), 4);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"OPERATOR", ""}, {"2", "7319"}, {"3", "5062"}, {"4", "240918"}};
    // Levels are numbered from 1 and the table from 0, hence i - 1: level 2 is compared with
    // expected[1], that is {"2", "7319"}.
    for (int i = 1; i <= 4; ++i) {
        const ClassLevel& level = s->TheLevels.Item(i);
        EXPECT_EQ(level.stName, expected[i - 1].first);
        EXPECT_EQ(level.stPassword, expected[i - 1].second);
        EXPECT_EQ(level.stVisible, "YYY");
        // Level 1 has an empty password and still counts as usable, so emptiness and unusability
        // are separate states.
        EXPECT_FALSE(level.IsPasswordUnusable());
    }
    EXPECT_THROW(s->TheLevels.Item(5), std::out_of_range);
    EXPECT_THROW(s->TheLevels.Item(0), std::out_of_range);
}

TEST(Levels, PasswordsAreNeverStoredInClearAndComeBack) {
    SettingsTestEnv env;
    auto s = Loaded();
    s->TheLevels.Item(2).stPassword = "Secret-77";
    s->TheLevels.Item(1).stPassword = "";
    s->TheLevels.Item(3).stPassword = "32000"; // a real password, not the marker
    // The leading zero shows that passwords travel as text; a trip through a number would bring
    // back 32000.
    s->TheLevels.Item(4).stPassword = "032000";
    s->SaveInitValues();

    const std::string file = env.storeFileText();
    // 32000 is left out of this list because level 1 puts that very text into the file as its
    // empty-password marker.
    for (const char* secret : {"Secret-77", "7319", "5062", "240918", "032000"})
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;
    EXPECT_EQ(env.store().read("CLevel01", "stPassword"), "32000");
    // Level 3 is the delicate one: its 32000 stored in clear would be read back as an empty
    // password, so it has to be enciphered to stay apart from level 1's marker.
    for (const char* section : {"CLevel02", "CLevel03", "CLevel04"})
        EXPECT_TRUE(platform::secrets::isEnciphered(env.store().read(section, "stPassword"))) << section;

    auto back = Loaded();
    EXPECT_EQ(back->TheLevels.Item(1).stPassword, "");
    EXPECT_EQ(back->TheLevels.Item(2).stPassword, "Secret-77");
    EXPECT_EQ(back->TheLevels.Item(3).stPassword, "32000");
    EXPECT_EQ(back->TheLevels.Item(4).stPassword, "032000");
    EXPECT_TRUE(env.ui().remarks.empty());
}

TEST(Levels, StoredPasswordForms) {
    SettingsTestEnv env;
    struct Case {
        std::string stored;
        std::string loaded;
    };
    // The marker is matched as exact text, not by numeric value: 32000.00 equals it as a number
    // yet loads unchanged as a password.
    const std::vector<Case> cases = {
        {"32000", ""},       // the empty-password marker
        {"ab12", "ab12"},    // an older store in clear
        {"32000.00", "32000.00"},
        {"", ""},
    };
    for (const auto& c : cases) {
        settingsio::WriteText("CLevel03", "stPassword", c.stored);
        auto s = Loaded();
        EXPECT_EQ(s->TheLevels.Item(3).stPassword, c.loaded) << c.stored;
    }
    // A password found in clear is enciphered by the next save.
    settingsio::WriteText("CLevel03", "stPassword", "ab12");
    Loaded()->SaveInitValues();
    EXPECT_TRUE(platform::secrets::isEnciphered(env.store().read("CLevel03", "stPassword")));
    EXPECT_EQ(Loaded()->TheLevels.Item(3).stPassword, "ab12");
}

TEST(Levels, OnlyYYYMeansInUseAndMissingKeysKeepTheirDefaults) {
    SettingsTestEnv env;
    // The value is loaded exactly as stored, but level 2 then counts as not in use because the
    // comparison with YYY is case-sensitive.
    settingsio::WriteText("CLevel02", "stVisible", "yyy");
    // A key stored empty replaces the default YYY, whereas a missing key keeps it; level 4 below
    // shows the missing case.
    settingsio::WriteText("CLevel03", "stVisible", "");
    settingsio::WriteText("CLevel04", "stName", "Service");
    auto s = Loaded();
    EXPECT_EQ(s->TheLevels.Item(2).stVisible, "yyy");
    // 7319 and 5062 are still the right passwords of levels 2 and 3, so -1 here comes from
    // stVisible.
    EXPECT_EQ(s->CheckTheLevelWithPassword("7319"), -1);
    EXPECT_EQ(s->CheckTheLevelWithPassword("5062"), -1);
    const ClassLevel& four = s->TheLevels.Item(4);
    EXPECT_EQ(four.stName, "Service");
    EXPECT_EQ(four.stPassword, "240918");
    EXPECT_EQ(four.stVisible, "YYY");
    EXPECT_EQ(four.cDataVisible.DataGraphics, "YYY");
}

TEST(Levels, AnUnreadablePasswordLeavesTheLevelUnusableNeverPasswordLess) {
    SettingsTestEnv env;
    {
        auto s = Loaded();
        s->TheLevels.Item(3).stPassword = "Mx-31";
        s->TheLevels.Item(1).stVisible = "NNN"; // so that no level opens with the empty text
        s->SaveInitValues();
    }
    const std::string storedForm = env.store().read("CLevel03", "stPassword");
    // The key file is lost: a new key is made on the next use and the old form no longer opens.
    std::filesystem::remove(platform::secrets::keyFilePath());

    auto s = Loaded();
    const ClassLevel& three = s->TheLevels.Item(3);
    EXPECT_TRUE(three.IsPasswordUnusable());
    // Level 1 is out of use, so -1 shows that level 3's unreadable password is not taken for an
    // empty one.
    EXPECT_EQ(s->CheckTheLevelWithPassword(""), -1);
    EXPECT_EQ(s->CheckTheLevelWithPassword("Mx-31"), -1);
    // The user is told once, by the settings-read message, naming the level but no password.
    ASSERT_EQ(env.ui().remarks.size(), 1u);
    EXPECT_EQ(env.ui().remarks[0].line1, "Settings");
    EXPECT_NE(env.ui().remarks[0].line2.find("CLevel03/stPassword"), std::string::npos);
    EXPECT_EQ(env.ui().remarks[0].line2.find("Mx-31"), std::string::npos);

    // Saving keeps the unreadable form as it was (a restored key file would open it again).
    s->SaveInitValues();
    // Replacing the old form with the marker 32000 would turn the level into one without a
    // password at the next load.
    EXPECT_EQ(env.store().read("CLevel03", "stPassword"), storedForm);

    // A new password makes the level usable again.
    s->TheLevels.Item(3).ChangePassword("New-1");
    EXPECT_EQ(s->CheckTheLevelWithPassword("New-1"), 3);
    s->SaveInitValues();
    EXPECT_EQ(Loaded()->TheLevels.Item(3).stPassword, "New-1");
}

TEST(Levels, WithoutShippedDefaultsTheFactoryLevelsCannotBeEntered) {
    SettingsTestEnv env(/*withShippedDefaults=*/false);
    auto s = Loaded();
    for (int i = 2; i <= 4; ++i) EXPECT_TRUE(s->TheLevels.Item(i).IsPasswordUnusable()) << i;
    // Levels 2 to 4 do not answer to the empty text, which leaves level 1 as the match.
    EXPECT_EQ(s->CheckTheLevelWithPassword(""), 1); // level 1 has no password by design
    s->TheLevels.Item(1).stVisible = "NNN";
    EXPECT_EQ(s->CheckTheLevelWithPassword(""), -1);
    // Nothing readable is written for them, so they stay unusable after a restart.
    s->SaveInitValues();
    // The key is absent rather than written as 32000, which the next load would read as an empty
    // password.
    EXPECT_FALSE(env.store().contains("CLevel02", "stPassword"));
    EXPECT_TRUE(Loaded()->TheLevels.Item(2).IsPasswordUnusable());
}

TEST(Levels, TreeKeys) {
    EXPECT_EQ(CollectioncLevels::BuildAUniqueKeyTree(3), "[Level03]");
    EXPECT_EQ(CollectioncLevels::BuildAUniqueKeyTree1(4, "Password"), "[Level04][Password]");
    EXPECT_EQ(CollectioncLevels::BuildAUniqueKeyTree1(2, "DataFonts"), "[Level02][DataFonts]");
    // A numeric second part is padded to ten digits, while text such as DataFonts is put in
    // brackets unchanged.
    EXPECT_EQ(CollectioncLevels::BuildAUniqueKeyTree1(2, "5"), "[Level02][0000000005]");
    EXPECT_EQ(ClassLevel::GetLevelSectionName(1), "CLevel01");
}

TEST(Levels, ALevelNumberOutsideOneToFourGetsLevelFourDefaults) {
    SettingsTestEnv env;
    ClassLevel level;
    // The fallback covers the name too: level 9 becomes "4", not "9".
    level.SetDefaultValue(9);
    EXPECT_EQ(level.stName, "4");
    EXPECT_EQ(level.stPassword, "240918");
    EXPECT_EQ(level.cDataVisible.DataGraphics, "YYY");
}

TEST(Levels, EachLevelSectionHoldsItsKeysInTheirOrder) {
    SettingsTestEnv env;
    const std::vector<std::string> expected = {
        "stVisible", "stName", "stPassword",
        // printer data
        "DataThePrinter", "DataCustomized", "DataCustomizedDelete", "DataCustomizedEdit", "DataCustomizedProperties",
        "DataCustomizedSend", "DataPrinterMemory", "DataPrinterMemoryDelete", "DataPrinterMemoryProperties",
        "DataPrinterMemorySave", "DataPrinterMemorySend", "DataFirmware", "DataFirmwareDelete",
        "DataFirmwareProperties", "DataFirmwareSend", "DataFonts", "DataFontsDelete", "DataFontsProperties",
        "DataFontsSend", "DataFontsView", "DataFormats", "DataFormatsDelete", "DataFormatsEdit", "DataFormatsPreview",
        "DataFormatsProperties", "DataFormatsSend", "DataGraphics", "DataGraphicsDelete", "DataGraphicsProperties",
        "DataGraphicsSend", "DataGraphicsView", "DataMechanicalVariables", "DataMechanicalVariablesEdit",
        "DataMechanicalVariablesSend", "DataMechanicalVariablesProperties", "DataSystemVariables",
        "DataSystemVariablesEdit", "DataSystemVariablesSend", "DataSystemVariablesProperties",
        "DataSystemVariablesMemory", "DataSystemVariablesPPM", "DataSystemVariablesRibbon",
        "DataSystemVariablesStatus", "DataMechanicalVariablesDelete", "DataSystemVariablesDelete",
        "DataSystemVariablesTotalPrints",
        // printer functions
        "RefreshDialogPrinter", "RepareThePrinter",
        // settings pages
        "Communication", "Directories", "Language", "BackgroundImage", "BackupManagement", "PrintNetwork",
        "UsersLevel"};
    // Checks the table itself: three level keys, then 46 printer data, 2 printer function and 7
    // settings page keys.
    ASSERT_EQ(expected.size(), 3u + 55u);
    auto s = Loaded();
    // Saving straight after loading an empty store still writes every key, defaults included; the
    // vector comparison below also fixes their order.
    s->SaveInitValues();
    for (const char* section : {"CLevel01", "CLevel02", "CLevel03", "CLevel04"})
        EXPECT_EQ(env.store().keys(section), expected) << section;
    EXPECT_FALSE(env.store().sectionExists("CLevel05"));
    EXPECT_FALSE(env.store().sectionExists("CLevel00"));
}

} // namespace
