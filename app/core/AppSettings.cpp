#include "app/core/AppSettings.h"

#include "app/core/ErrorMng.h"
#include "app/core/Software.h"
#include "platform/Profile.h"

namespace AppSettings {

platform::SettingsStore Store() { return platform::SettingsStore(Software::ApplicationTitle()); }

std::string GetSetting(const std::string& section, const std::string& key, const std::string& defaultValue) {
    return Store().read(section, key, defaultValue);
}

bool SaveSetting(const std::string& section, const std::string& key, const std::string& value) {
    if (Store().write(section, key, value)) return true;
    ErrorMng::Trap(ErrorMng::kFailureFile, "The settings store could not be written: " + Store().filePath());
    return false;
}

bool DeleteSetting(const std::string& section, const std::string& key) {
    if (Store().deleteKey(section, key)) return true;
    ErrorMng::Trap(ErrorMng::kFailureFile, "The settings store could not be written: " + Store().filePath());
    return false;
}

bool DeleteSection(const std::string& section) {
    if (Store().deleteSection(section)) return true;
    ErrorMng::Trap(ErrorMng::kFailureFile, "The settings store could not be written: " + Store().filePath());
    return false;
}

SaveBatch::SaveBatch() : store_(Store()), batch_(store_) {}

SaveBatch::~SaveBatch() {
    if (!batch_.commit())
        ErrorMng::Trap(ErrorMng::kFailureFile, "The settings store could not be written: " + store_.filePath());
}

std::string DefaultsFile() { return Software::GetAppPath() + "Brevik_defaults.ini"; }

std::string GetShippedDefault(const std::string& section, const std::string& key, const std::string& defaultValue) {
    return platform::profile::readString(DefaultsFile(), section, key, defaultValue);
}

} // namespace AppSettings
