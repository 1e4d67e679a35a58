/*
 * Reads and writes single values of the settings store and gathers what went wrong in one list for
 * the whole process. ReadText, WriteText and the number conversions let exceptions out, while
 * Load, Save and IsStored run them inside Trap, which turns an exception into an entry of the
 * list. Entries stay until TakeFailures hands them over, so a caller takes the list once before
 * its work to drop old entries and once after it to report.
 */
#include "app/settings/CSettingsStore.h"

#include "app/core/AppSettings.h"
#include "platform/CodePage.h"

#include <limits>

namespace settingsio {
namespace {

std::vector<std::string>& Failures() {
    // Built on first use, so a failure can be noted at any point of start-up.
    static std::vector<std::string> failures;
    return failures;
}

template <class Int> Int ToInt(const std::string& text) {
    const auto v = platform::parseInteger(text);
    // The range is tested on the wide value before the cast: "40000" for an int16_t throws here,
    // where a bare cast would give -25536.
    if (!v || *v < std::numeric_limits<Int>::min() || *v > std::numeric_limits<Int>::max())
        throw StoreFailure("not a number");
    return static_cast<Int>(*v);
}

template <class Int> void LoadInt(const std::string& section, const std::string& key, Int& member) {
    // The member is assigned last, so a throw from the read or the conversion leaves it untouched.
    // For a missing key its own value makes the round trip as text: -1 goes in as "-1" and comes
    // back as -1.
    Trap(section + "/" + key,
         [&] { member = ToInt<Int>(ReadText(section, key, platform::toDecimal(static_cast<long long>(member)))); });
}

} // namespace

std::string ReadText(const std::string& section, const std::string& key, const std::string& defaultValue) {
    return AppSettings::Store().read(section, key, defaultValue);
}

bool HasKey(const std::string& section, const std::string& key) { return AppSettings::Store().contains(section, key); }

void WriteText(const std::string& section, const std::string& key, const std::string& value) {
    if (!AppSettings::Store().write(section, key, value)) throw StoreFailure("the settings store cannot be written");
}

bool CheckStoreReadable() {
    const platform::SettingsStore store = AppSettings::Store();
    if (store.readable()) return true;
    NoteFailure(store.filePath(), "the settings store cannot be read");
    return false;
}

bool CheckStoreTakesWrites() {
    const platform::SettingsStore store = AppSettings::Store();
    // Reading first finds a store that became unreadable since the load.
    if (store.readable() && !store.writesRefused()) return true;
    NoteFailure(store.filePath(), "the settings store could not be read in this run and is not written");
    return false;
}

int16_t ToInt16(const std::string& text) { return ToInt<int16_t>(text); }
int32_t ToInt32(const std::string& text) { return ToInt<int32_t>(text); }

void NoteFailure(const std::string& where, const std::string& why) { Failures().push_back(where + ": " + why); }

bool IsStored(const std::string& section, const std::string& key) {
    // Stays false when the lookup throws, so a key that cannot be looked up counts as not stored,
    // with the failure noted.
    bool stored = false;
    Trap(section + "/" + key, [&] { stored = HasKey(section, key); });
    return stored;
}

void Load(const std::string& section, const std::string& key, std::string& member) {
    Trap(section + "/" + key, [&] { member = ReadText(section, key, member); });
}
void Load(const std::string& section, const std::string& key, int16_t& member) { LoadInt(section, key, member); }
void Load(const std::string& section, const std::string& key, int32_t& member) { LoadInt(section, key, member); }

void Save(const std::string& section, const std::string& key, const std::string& value) {
    Trap(section + "/" + key, [&] { WriteText(section, key, value); });
}

void SaveNumber(const std::string& section, const std::string& key, long long value) {
    Save(section, key, platform::toDecimal(value));
}

std::vector<std::string> TakeFailures() {
    std::vector<std::string> out;
    // The swap leaves the shared list empty for the next load or save.
    out.swap(Failures());
    return out;
}

} // namespace settingsio
