// The walk the settings dialog fills its lists with: the value at a 1-based index, and the
// index advanced by one; past the table -1 with the index set to -1.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

template <std::size_t N> int32_t WalkOneByOne(const std::array<int32_t, N>& values, int16_t& index) {
    if (index < 1 || index > static_cast<int16_t>(N)) {
        index = -1;
        return -1;
    }
    const int32_t v = values[static_cast<std::size_t>(index - 1)];
    ++index;
    return v;
}
