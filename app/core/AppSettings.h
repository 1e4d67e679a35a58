// The settings store of the running program: section / key texts under the application title.
// A failing write records a pending failure (ErrorMng) for the caller's trap.
#pragma once

#include "platform/SettingsStore.h"

#include <string>

namespace AppSettings {

platform::SettingsStore Store();
std::string GetSetting(const std::string& section, const std::string& key,
                       const std::string& defaultValue = std::string());
// False (and a pending failure) when the store could not be written.
bool SaveSetting(const std::string& section, const std::string& key, const std::string& value);
bool DeleteSection(const std::string& section);

// Groups the writes of one save into a single file replacement. The file is written when the
// batch ends; a failed write then records a pending failure for the caller's trap.
class SaveBatch {
public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

private:
    platform::SettingsStore store_;
    platform::SettingsStore::Batch batch_;
};

// The program's shipped defaults file (Brevik_defaults.ini in the program's folder).
std::string DefaultsFile();
// A value of the shipped defaults file; the default when the file or key is missing.
std::string GetShippedDefault(const std::string& section, const std::string& key,
                              const std::string& defaultValue = std::string());

} // namespace AppSettings
