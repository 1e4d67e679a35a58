/*
 * Runs defaults, saving and loading over the levels already in the list, giving each its position
 * from 1 as its number. None of the three adds a level, so Add has to come first. The tree keys
 * are built without the list, an entry's key being its level's key with one more bracketed part.
 */
#include "app/settings/CollectioncLevels.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <memory>

void CollectioncLevels::SetDefaultValues() {
    for (int32_t i = 1; i <= Count(); ++i) Item(i).SetDefaultValue(static_cast<int16_t>(i));
}

void CollectioncLevels::SaveValues() {
    for (int32_t i = 1; i <= Count(); ++i) Item(i).SaveValues(static_cast<int16_t>(i));
}

void CollectioncLevels::LoadValues() {
    for (int32_t i = 1; i <= Count(); ++i) Item(i).LoadValues(static_cast<int16_t>(i));
}

ClassLevel& CollectioncLevels::Add(const std::string& sKey) {
    return items_.Add(sKey, [] { return std::make_unique<ClassLevel>(); });
}

std::string CollectioncLevels::BuildAUniqueKeyTree(int16_t iLevel) {
    return "[Level" + platform::toDecimalZeroFilled(iLevel, 2) + "]";
}

std::string CollectioncLevels::BuildAUniqueKeyTree1(int16_t pLevel, const std::string& pUniqueKeyFunction) {
    std::string entry = pUniqueKeyFunction;
    const bool numeric =
        !entry.empty() && std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Only entries made of digits are padded, to ten places: level 2 with "15" gives
    // "[Level02][0000000015]".
    if (numeric && entry.size() < 10) entry = std::string(10 - entry.size(), '0') + entry;
    return BuildAUniqueKeyTree(pLevel) + "[" + entry + "]";
}
