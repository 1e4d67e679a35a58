// Rights of a level on the pages of the settings dialog.
#pragma once

#include "app/settings/AllObjectsRights.h"

// Holds one text for each page of the settings dialog and hands saving, loading and defaulting to
// rightsio, together with the table from Rights() that tells it which members to work on.
class ClassSettingsAvailable {
public:
    std::string Communication;
    std::string Language;
    std::string BackgroundImage;
    std::string BackupManagement;
    std::string PrintNetwork;
    std::string UsersLevel;
    std::string Directories;

    void SaveValues(const std::string& lstSection) const { rightsio::Save(*this, Rights(), lstSection); }
    void LoadValues(const std::string& lstSection) { rightsio::Load(*this, Rights(), lstSection); }
    void SetDefaultValues(int16_t level) { rightsio::SetDefaults(*this, Rights(), level); }

    // The table order differs from the declarations: Directories comes second in it.
    static const std::vector<RightEntry<ClassSettingsAvailable>>& Rights();
};
