// Access of the settings model to the per-user settings store (AppSettings).
//
// Every value of the settings model is one text under the application title, a section and a
// key. A read or a write that fails throws StoreFailure; the classes of the model trap each
// value on its own, so one bad value never stops the rest of a load or a save.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace settingsio {

struct StoreFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The value of a key, or the default when the key is not stored.
std::string ReadText(const std::string& section, const std::string& key, const std::string& defaultValue);
// True when the key is stored in the section.
bool HasKey(const std::string& section, const std::string& key);
// Writes one value; throws StoreFailure when the store cannot be written.
void WriteText(const std::string& section, const std::string& key, const std::string& value);

// A stored number: the whole text (blanks around allowed) must be a decimal integer that fits,
// else StoreFailure.
int16_t ToInt16(const std::string& text);
int32_t ToInt32(const std::string& text);

// The store as a whole, each noting its failure (under the store's file name) when false:
// readable (only a missing store is an empty one), and taking writes (a store found unreadable
// in this run takes none, so defaults never replace the user's settings).
bool CheckStoreReadable();
bool CheckStoreTakesWrites();

// Failures trapped since the last TakeFailures: where (section and key, never a value) and why.
// A whole load or save tells the user once, from this list.
void NoteFailure(const std::string& where, const std::string& why);
std::vector<std::string> TakeFailures();

// Runs one step; a failure is noted and swallowed, so the caller goes on with the next value.
template <class Step> bool Trap(const std::string& where, Step&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        NoteFailure(where, e.what());
        return false;
    }
}

// The section a model class stores under: the caller's, or the class's own when none is given.
inline std::string SectionOr(const std::string& section, const char* defaultSection) {
    return section.empty() ? std::string(defaultSection) : section;
}

// One value of the model, each step trapped on its own (the failure noted under
// "section/key"): a read keeps the member when the key is missing or its text is not a
// number that fits; a write is simply noted when it fails.
bool IsStored(const std::string& section, const std::string& key);
void Load(const std::string& section, const std::string& key, std::string& member);
void Load(const std::string& section, const std::string& key, int16_t& member);
void Load(const std::string& section, const std::string& key, int32_t& member);
void Save(const std::string& section, const std::string& key, const std::string& value);
void SaveNumber(const std::string& section, const std::string& key, long long value);

} // namespace settingsio
