/*
 * Supplies the table on which saving, loading and defaulting of the settings-page rights run: each
 * row ties two names to a member and gives four default flags, matching levels 1 to 4.
 */
#include "app/settings/ClassSettingsAvailable.h"

const std::vector<RightEntry<ClassSettingsAvailable>>& ClassSettingsAvailable::Rights() {
    using C = ClassSettingsAvailable;
    // Static, so the reference handed out stays valid after the return.
    static const std::vector<RightEntry<C>> table = {
        {"SettingsComm", "Communication", &C::Communication, {true, true, true, true}},
        {"SettingsDirectories", "Directories", &C::Directories, {true, true, true, true}},
        {"SettingsLang", "Language", &C::Language, {true, true, true, true}},
        {"BackgroundImage", "BackgroundImage", &C::BackgroundImage, {true, false, false, true}},
        {"SettingsBackupLastSave", "BackupManagement", &C::BackupManagement, {false, false, false, true}},
        {"SettingsPrintersNet", "PrintNetwork", &C::PrintNetwork, {true, true, true, true}},
        {"SettingsUsersLevel", "UsersLevel", &C::UsersLevel, {false, false, false, true}},
    };
    return table;
}
