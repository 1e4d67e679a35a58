// Rights: the factory table of every level, the rights test, and rights through the store.
#include "app/settings/AllObjects.h"
#include "app/settings/CSettings.h"
#include "test_loaded_settings.h"
#include "test_settings_model_env.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Keeps the factory rights of the four levels as a table and holds the program to it, first in
// memory and then through the store. A row joins the key by which a right is asked for with the
// key under which it is stored; the two differ in some rows, as with DataPPM and
// DataSystemVariablesPPM. Each test begins with the freshly loaded settings of the fixture. The
// tests of stored rights then load another CSettings from the same store, as a restart would, so
// that their results cannot come from memory.
struct ExpectedRight {
    const char* rightKey;
    // Key inside the level's own section, such as CLevel02. It does not work as a key for asking
    // where it differs from the right's key.
    const char* storeKey;
    const char* levels; // Y / N for levels 1 to 4
};

// "YNNY" grants a right to levels 1 and 4 only. A right on a group and the rights on its actions
// are set separately: level 2 lacks DataFirmware but has DataFirmwareDelete. The tests look rows
// up by key, so their order is free.
const std::vector<ExpectedRight> kExpected = {
    {"DataCustomObj", "DataCustomized", "NNYY"},
    {"DataCustomObjDelete", "DataCustomizedDelete", "NYYY"},
    {"DataCustomObjEdit", "DataCustomizedEdit", "NYYY"},
    {"DataCustomObjProperties", "DataCustomizedProperties", "NYYY"},
    {"DataCustomObjSend", "DataCustomizedSend", "NYYY"},
    {"DataPrinterMemory", "DataPrinterMemory", "YYYY"},
    {"DataPrinterMemoryDelete", "DataPrinterMemoryDelete", "NNYY"},
    {"DataPrinterMemoryProperties", "DataPrinterMemoryProperties", "YYYY"},
    {"DataPrinterMemorySave", "DataPrinterMemorySave", "YYYY"},
    {"DataPrinterMemorySend", "DataPrinterMemorySend", "YYYY"},
    {"DataFirmware", "DataFirmware", "YNNY"},
    {"DataFirmwareDelete", "DataFirmwareDelete", "YYYY"},
    {"DataFirmwareProperties", "DataFirmwareProperties", "YYYY"},
    {"DataFirmwareSend", "DataFirmwareSend", "YYYY"},
    {"DataFonts", "DataFonts", "YYYY"},
    {"DataFontsDelete", "DataFontsDelete", "NNYY"},
    {"DataFontsProperties", "DataFontsProperties", "YNYY"},
    {"DataFontsSend", "DataFontsSend", "YYYY"},
    {"DataFontsView", "DataFontsView", "YYYY"},
    {"DataFormats", "DataFormats", "YYYY"},
    {"DataFormatsDelete", "DataFormatsDelete", "NNYY"},
    {"DataFormatsEdit", "DataFormatsEdit", "NYYY"},
    {"DataFormatsPreview", "DataFormatsPreview", "NYYY"},
    {"DataFormatsProperties", "DataFormatsProperties", "YYYY"},
    {"DataFormatsSend", "DataFormatsSend", "YYYY"},
    {"DataGraphics", "DataGraphics", "NNNY"},
    {"DataGraphicsDelete", "DataGraphicsDelete", "NNYY"},
    {"DataGraphicsProperties", "DataGraphicsProperties", "NYYY"},
    {"DataGraphicsSend", "DataGraphicsSend", "NYYY"},
    {"DataGraphicsView", "DataGraphicsView", "NYYY"},
    {"DataThePrinter", "DataThePrinter", "YYYY"},
    {"DataPPM", "DataSystemVariablesPPM", "YNYY"},
    {"DataMemory", "DataSystemVariablesMemory", "YNYY"},
    {"DataRibbon", "DataSystemVariablesRibbon", "YNNY"},
    {"DataTotalPrints", "DataSystemVariablesTotalPrints", "YNNY"},
    {"DataMecaVariables", "DataMechanicalVariables", "NNNY"},
    {"DataMecaVariablesEditDelete", "DataMechanicalVariablesDelete", "NYYY"},
    {"DataMecaVariablesEdit", "DataMechanicalVariablesEdit", "NYYY"},
    {"DataMecaVariablesSend", "DataMechanicalVariablesSend", "NYYY"},
    {"DataMecaVariablesProperties", "DataMechanicalVariablesProperties", "NYYY"},
    {"DataStatus", "DataSystemVariablesStatus", "YYYY"},
    {"DataSysVariables", "DataSystemVariables", "NNYY"},
    {"DataSysVariablesDelete", "DataSystemVariablesDelete", "NYYY"},
    {"DataSysVariablesEdit", "DataSystemVariablesEdit", "NYYY"},
    {"DataSysVariablesSend", "DataSystemVariablesSend", "NYYY"},
    {"DataSysVariablesProperties", "DataSystemVariablesProperties", "NYYY"},
    {"FunctionRefresh", "RefreshDialogPrinter", "NNNN"},
    {"FunctionRepare", "RepareThePrinter", "YNYY"},
    {"SettingsComm", "Communication", "YYYY"},
    {"SettingsLang", "Language", "YYYY"},
    {"BackgroundImage", "BackgroundImage", "YNNY"},
    {"SettingsBackupLastSave", "BackupManagement", "NNNY"},
    {"SettingsPrintersNet", "PrintNetwork", "YYYY"},
    {"SettingsUsersLevel", "UsersLevel", "NNNY"},
    {"SettingsDirectories", "Directories", "YYYY"},
};

using Rights = LoadedSettingsTest;

TEST_F(Rights, TheTableHoldsFiftyFiveDistinctKeys) {
    const auto keys = AllObjects::AllRightKeys();
    EXPECT_EQ(keys.size(), 55u);
    // A set drops duplicates, so an equal size proves that the keys are distinct.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 55u);
    // The other tests loop over this table, and a row missing from it would go untested without
    // any failure there.
    ASSERT_EQ(kExpected.size(), 55u);
}

TEST_F(Rights, EveryLevelHasItsFactoryRights) {
    for (int16_t level = 1; level <= 4; ++level) {
        settings.iCurrentLevel = level;
        // Levels count from 1 and letters from 0, so level 3 reads the letter at index 2.
        for (const auto& r : kExpected)
            EXPECT_EQ(AllObjects::IsAllowedForCurrentLevel(r.rightKey, settings), r.levels[level - 1] == 'Y')
                << "level " << level << " right " << r.rightKey;
    }
}

TEST_F(Rights, KeysOutsideTheTableAndNobodyLoggedInAreRefused) {
    settings.iCurrentLevel = 4;
    // Level 4 holds this right, so the refusals below are due to the key alone.
    EXPECT_TRUE(AllObjects::IsAllowedForCurrentLevel("DataFonts", settings));
    // Keys must match exactly: other case, a trailing blank, an empty key and a store key used as
    // a right key are all refused.
    for (const char* key : {"datafonts", "DataFontsEdit", "", "DataFonts ", "DataSystemVariablesMemory"})
        EXPECT_FALSE(AllObjects::IsAllowedForCurrentLevel(key, settings)) << key;
    // -1 means that nobody is logged in, and then even a right that all four levels have is
    // refused.
    settings.iCurrentLevel = -1;
    EXPECT_FALSE(AllObjects::IsAllowedForCurrentLevel("DataFonts", settings));
}

TEST_F(Rights, EveryRightIsStoredUnderItsStoreKeyAndReadBack) {
    // Revoke every right of level 2 that it has, grant every one it lacks, then restart.
    for (const auto& r : kExpected) {
        // Index 1 is the letter of level 2. Turning every right into its opposite means that one
        // left out by the save or the load comes back with its factory value and is caught.
        const bool had = r.levels[1] == 'Y';
        ClassLevel& level = settings.TheLevels.Item(2);
        // The three groups keep their rights in separate objects, so the key is looked for in each
        // list. The entry's member pointer then selects the field in the matching object of this
        // level.
        for (auto& e : ClassPrinterData::Rights())
            if (std::string(e.rightKey) == r.rightKey) level.cDataVisible.*(e.member) = had ? "NNN" : "YYY";
        for (auto& e : ClassPrnFunctionsAvailable::Rights())
            if (std::string(e.rightKey) == r.rightKey) level.cFunctionsVisible.*(e.member) = had ? "NNN" : "YYY";
        for (auto& e : ClassSettingsAvailable::Rights())
            if (std::string(e.rightKey) == r.rightKey) level.cSettingsVisible.*(e.member) = had ? "NNN" : "YYY";
    }
    settings.SaveInitValues();
    const auto store = env.store();
    for (const auto& r : kExpected)
        EXPECT_EQ(store.read("CLevel02", r.storeKey), r.levels[1] == 'Y' ? "NNN" : "YYY") << r.storeKey;

    CSettings restarted;
    restarted.Initialize_Allocation();
    ASSERT_TRUE(restarted.LoadIinitValues());
    // Set by hand, because a newly loaded object has nobody logged in.
    restarted.iCurrentLevel = 2;
    for (const auto& r : kExpected)
        EXPECT_EQ(AllObjects::IsAllowedForCurrentLevel(r.rightKey, restarted), r.levels[1] != 'Y') << r.rightKey;
}

TEST_F(Rights, OnlyYYYInCapitalsGrants) {
    // The factory value of this right for level 4 is a grant, so each refusal shows that the
    // stored text was used, even the empty one, instead of falling back to the default.
    for (const char* stored : {"yyy", "1", "", "YY", "YYY "}) {
        settingsio::WriteText("CLevel04", "DataFonts", stored);
        // A new object for every text, since the fixture's settings were loaded before the text
        // was written.
        CSettings s;
        s.Initialize_Allocation();
        ASSERT_TRUE(s.LoadIinitValues());
        s.iCurrentLevel = 4;
        EXPECT_FALSE(AllObjects::IsAllowedForCurrentLevel("DataFonts", s)) << "[" << stored << "]";
    }
}

} // namespace
