/*
 * Fills, stores, reloads and creates the six working folders. Folders() pairs each store key with
 * a pointer to its member, and saving, loading and checking all walk that one table.
 * SetDefaultValue names the members itself, so a new folder needs both a row in the table and a
 * line there.
 */
#include "app/settings/ClassDirectories.h"

#include "app/core/AllTexts.h"
#include "app/settings/CSettingsStore.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/Software.h"

#include <utility>
#include <vector>

namespace {

// Store keys and the order in which they are saved, loaded and checked.
std::vector<std::pair<const char*, std::string ClassDirectories::*>> Folders() {
    // The row order matters to CheckDirectories, which stops at the first failure: a
    // customized-data folder that cannot be made keeps the five after it from being looked at.
    return {{"AvailableObjCustomizedData", &ClassDirectories::AvailableObjCustomizedData},
            {"AvailableObjFirmware", &ClassDirectories::AvailableObjFirmware},
            {"AvailableObjFonts", &ClassDirectories::AvailableObjFonts},
            {"AvailableObjFormats", &ClassDirectories::AvailableObjFormats},
            {"AvailableObjGraphics", &ClassDirectories::AvailableObjGraphics},
            {"FromThePrinter", &ClassDirectories::FromThePrinter}};
}

} // namespace

void ClassDirectories::SetDefaultValue(std::string& pDefaultPath) {
    if (pDefaultPath.empty()) pDefaultPath = Software::GetAppPath();
    ErrorMng::FailureScope scope;
    FromThePrinter = FileManagement::BuildFullFileName(pDefaultPath, "FromPrinter");
    AvailableObjFirmware = FileManagement::BuildFullFileName(pDefaultPath, "Firmware");
    AvailableObjFonts = FileManagement::BuildFullFileName(pDefaultPath, "TTF_SFP");
    AvailableObjFormats = FileManagement::BuildFullFileName(pDefaultPath, "Formats");
    AvailableObjGraphics = FileManagement::BuildFullFileName(pDefaultPath, "Graphics");
    AvailableObjCustomizedData = FileManagement::BuildFullFileName(pDefaultPath, "CustomizedData");
}

void ClassDirectories::SaveValues() {
    for (const auto& [key, member] : Folders())
        settingsio::Save(kSection, key, this->*member);
}

void ClassDirectories::LoadValues() {
    for (const auto& [key, member] : Folders())
        settingsio::Load(kSection, key, this->*member);
}

bool ClassDirectories::CheckDirectories() {
    ErrorMng::FailureScope scope;
    for (const auto& [key, member] : Folders()) {
        const std::string& folder = this->*member;
        if (FileManagement::DirectoryExists(folder)) continue;
        // Tried only when the folder was not found; success goes on to the next row, failure falls
        // through to the message.
        if (FileManagement::CreateDirectoryTree(folder)) continue;
        Displays::ShowRemark(AllTexts::GetText(2154) + ": \r" + folder, AllTexts::GetText(376), "", "", "yes", "");
        // At most one message a call, however many folders are missing.
        break;
    }
    return true;
}
