// The four user levels, addressed by level number 1 to 4 (or by key).
#pragma once

#include "app/core/ClassLevel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CollectioncLevels {
public:
    void SetDefaultValues();
    void SaveValues();
    void LoadValues();

    ClassLevel& Add(const std::string& sKey);
    // A number outside 1..Count, or an unknown key, throws std::out_of_range.
    ClassLevel& Item(int32_t index);
    const ClassLevel& Item(int32_t index) const;
    ClassLevel& Item(const std::string& key);
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    void Remove(int32_t index);

    // Tree keys of the settings dialog: "[Level02]" and "[Level02][DataFonts]".
    static std::string BuildAUniqueKeyTree(int16_t iLevel);
    static std::string BuildAUniqueKeyTree1(int16_t pLevel, const std::string& pUniqueKeyFunction);

private:
    struct Entry {
        std::string key;
        std::unique_ptr<ClassLevel> level;
    };
    std::vector<Entry> items_;
};
