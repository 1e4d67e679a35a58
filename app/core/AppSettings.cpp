/*
 * Reads and writes setting texts through a store that is built anew from the application title on
 * each call. Every write passes its result through Written, which turns a refusal into a pending
 * failure. Shipped defaults come from a separate file and are only read here.
 */
#include "app/core/AppSettings.h"

#include "app/core/ErrorMng.h"
#include "app/core/Software.h"
#include "platform/Profile.h"

namespace AppSettings {
namespace {

// A write the store refused becomes the pending failure of the caller's trap.
bool Written(bool ok, const platform::SettingsStore& store) {
    if (!ok) ErrorMng::Trap(ErrorMng::kFailureFile, "The settings store could not be written: " + store.filePath());
    return ok;
}

} // namespace

platform::SettingsStore Store() { return platform::SettingsStore(Software::ApplicationTitle()); }

std::string GetSetting(const std::string& section, const std::string& key, const std::string& defaultValue) {
    return Store().read(section, key, defaultValue);
}

bool SaveSetting(const std::string& section, const std::string& key, const std::string& value) {
    platform::SettingsStore store = Store();
    return Written(store.write(section, key, value), store);
}

bool DeleteSection(const std::string& section) {
    platform::SettingsStore store = Store();
    return Written(store.deleteSection(section), store);
}

// The header declares store_ before batch_, and members are initialised in that order, so the
// batch refers to a finished store.
SaveBatch::SaveBatch() : store_(Store()), batch_(store_) {}

// A destructor returns nothing, so a failed commit can be reported only as a pending failure.
SaveBatch::~SaveBatch() { Written(batch_.commit(), store_); }

std::string DefaultsFile() { return Software::GetAppPath() + "Brevik_defaults.ini"; }

std::string GetShippedDefault(const std::string& section, const std::string& key, const std::string& defaultValue) {
    return platform::profile::readString(DefaultsFile(), section, key, defaultValue);
}

} // namespace AppSettings
