// What the three rights sets of a level share: one table row per right, and the store walk.
#pragma once

#include "app/settings/CSettingsStore.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kRightGranted = "YYY";
inline constexpr const char* kRightRefused = "NNN";

template <class Set> struct RightEntry {
    const char* rightKey;   // the key the rights test is asked with
    const char* storeKey;   // the key in the level's section
    std::string Set::*member;
    std::array<bool, 4> grantedByDefault; // levels 1 to 4
};

namespace rightsio {

// The factory default of every right of the set for a level; a level outside 1..4 gets level 4's.
template <class Set> void SetDefaults(Set& set, const std::vector<RightEntry<Set>>& table, int16_t level) {
    const std::size_t column = (level >= 1 && level <= 4) ? static_cast<std::size_t>(level - 1) : 3;
    for (const auto& r : table) set.*(r.member) = r.grantedByDefault[column] ? kRightGranted : kRightRefused;
}

// Each key on its own: a failing one is noted and the next is handled.
template <class Set> void Save(const Set& set, const std::vector<RightEntry<Set>>& table, const std::string& section) {
    for (const auto& r : table)
        settingsio::Save(section, r.storeKey, set.*(r.member));
}

// A missing key leaves the member as it is.
template <class Set> void Load(Set& set, const std::vector<RightEntry<Set>>& table, const std::string& section) {
    for (const auto& r : table)
        settingsio::Load(section, r.storeKey, set.*(r.member));
}

} // namespace rightsio
