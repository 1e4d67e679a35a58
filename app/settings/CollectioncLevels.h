// The four user levels, addressed by level number 1 to 4 (or by key).
#pragma once

#include "app/settings/ClassLevel.h"
#include "app/settings/KeyedCollection.h"

#include <cstdint>
#include <string>

class CollectioncLevels {
public:
    void SetDefaultValues();
    void SaveValues();
    void LoadValues();

    ClassLevel& Add(const std::string& sKey);
    // A number outside 1..Count, or an unknown key, throws std::out_of_range.
    ClassLevel& Item(int32_t index) { return items_.Item(index); }
    const ClassLevel& Item(int32_t index) const { return items_.Item(index); }
    ClassLevel& Item(const std::string& key) { return items_.Item(key); }
    int32_t Count() const { return items_.Count(); }
    void Remove(int32_t index) { items_.Remove(index); }

    // Tree keys of the settings dialog: "[Level02]" and "[Level02][DataFonts]".
    static std::string BuildAUniqueKeyTree(int16_t iLevel);
    static std::string BuildAUniqueKeyTree1(int16_t pLevel, const std::string& pUniqueKeyFunction);

private:
    KeyedCollection<ClassLevel> items_{"level"};
};
