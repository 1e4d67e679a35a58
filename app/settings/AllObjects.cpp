/*
 * Answers whether the logged-in level holds a right by looking its key up in three tables, for
 * printer data, functions and settings, one after the other.
 */
#include "app/settings/AllObjects.h"

#include "app/settings/CSettings.h"

namespace AllObjects {
namespace {

// Each row holds a pointer to member, so the result points into the set passed in and must not
// outlive it; null means the table has no such key.
template <class Set>
const std::string* FindRight(const Set& set, const std::vector<RightEntry<Set>>& table, const std::string& key) {
    for (const auto& r : table)
        if (key == r.rightKey) return &(set.*(r.member));
    return nullptr;
}

} // namespace

bool IsAllowedForCurrentLevel(const std::string& rightKey, const CSettings& settings) {
    if (settings.iCurrentLevel < 1 || settings.iCurrentLevel > settings.TheLevels.Count()) return false;
    const ClassLevel& level = settings.TheLevels.Item(settings.iCurrentLevel);
    const std::string* value = FindRight(level.cDataVisible, ClassPrinterData::Rights(), rightKey);
    // The next table is tried when the key is unknown, not when the right is refused.
    if (!value) value = FindRight(level.cFunctionsVisible, ClassPrnFunctionsAvailable::Rights(), rightKey);
    if (!value) value = FindRight(level.cSettingsVisible, ClassSettingsAvailable::Rights(), rightKey);
    return value && *value == kRightGranted;
}

std::vector<std::string> AllRightKeys() {
    std::vector<std::string> keys;
    for (const auto& r : ClassPrinterData::Rights()) keys.emplace_back(r.rightKey);
    for (const auto& r : ClassPrnFunctionsAvailable::Rights()) keys.emplace_back(r.rightKey);
    for (const auto& r : ClassSettingsAvailable::Rights()) keys.emplace_back(r.rightKey);
    return keys;
}

} // namespace AllObjects
