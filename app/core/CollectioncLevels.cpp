/*
 * Keeps the user levels in an ordered list and passes load, save and default requests to each one
 * with its position as the level number. Levels must therefore be added in the order of their
 * numbers, and before those calls, which do nothing on an empty list. The static key builders do
 * not touch the list; they turn a level number and an entry into bracketed tree keys.
 */
#include "app/core/CollectioncLevels.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Pads on the left only: 2 at width 2 gives "02", while a longer number stays whole.
std::string ZeroFilled(long long n, std::size_t width) {
    std::string d = platform::toDecimal(n);
    return d.size() < width ? std::string(width - d.size(), '0') + d : d;
}

} // namespace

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
    if (!sKey.empty() && std::any_of(items_.begin(), items_.end(), [&](const Entry& e) { return e.key == sKey; }))
        throw std::invalid_argument("level key already used");
    items_.push_back(Entry{sKey, std::make_unique<ClassLevel>()});
    return *items_.back().level;
}

ClassLevel& CollectioncLevels::Item(int32_t index) {
    if (index < 1 || index > Count()) throw std::out_of_range("no such level");
    return *items_[static_cast<std::size_t>(index - 1)].level;
}

const ClassLevel& CollectioncLevels::Item(int32_t index) const {
    if (index < 1 || index > Count()) throw std::out_of_range("no such level");
    return *items_[static_cast<std::size_t>(index - 1)].level;
}

ClassLevel& CollectioncLevels::Item(const std::string& key) {
    for (auto& e : items_)
        if (!key.empty() && e.key == key) return *e.level;
    throw std::out_of_range("no such level");
}

void CollectioncLevels::Remove(int32_t index) {
    if (index < 1 || index > Count()) throw std::out_of_range("no such level");
    // Later levels move down by one and are then saved and loaded under the lower number.
    items_.erase(items_.begin() + (index - 1));
}

std::string CollectioncLevels::BuildAUniqueKeyTree(int16_t iLevel) { return "[Level" + ZeroFilled(iLevel, 2) + "]"; }

std::string CollectioncLevels::BuildAUniqueKeyTree1(int16_t pLevel, const std::string& pUniqueKeyFunction) {
    std::string entry = pUniqueKeyFunction;
    const bool numeric =
        !entry.empty() && std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Only an entry made purely of digits is padded, to ten places: level 2 with "15" gives
    // "[Level02][0000000015]", while "DataFonts" stays as it is.
    if (numeric && entry.size() < 10) entry = std::string(10 - entry.size(), '0') + entry;
    return BuildAUniqueKeyTree(pLevel) + "[" + entry + "]";
}
