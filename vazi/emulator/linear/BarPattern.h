// One row of bars as a list of elements, bar first and then alternating bar and space, and the
// rules that turn element widths into dots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vazi::emu::linear {

// How a symbology states its element widths.
enum class WidthRule {
    Modules,    // each element is 1 to 4 modules wide
    NarrowWide, // each element is narrow (1) or wide (2); the wide-to-narrow selector sizes wide ones
};

class BarPattern {
  public:
    static constexpr std::uint8_t kNarrow = 1;
    static constexpr std::uint8_t kWide = 2;

    // Appends elements, colours alternating from where the pattern stands; digits '1' to '4'.
    void Add(std::string_view widths);
    void Add(std::uint8_t width) { widths_.push_back(width); }
    // Narrow/wide elements from a string of '0' (narrow) and '1' (wide).
    void AddNarrowWide(std::string_view flags);

    const std::vector<std::uint8_t>& Widths() const { return widths_; }
    bool Empty() const { return widths_.empty(); }

  private:
    std::vector<std::uint8_t> widths_;
};

// Dots of a wide element for the selector (3: 3 to 1, 2: 5 to 2, 1: 2 to 1); 0 for another selector.
std::int64_t WideDots(int moduleDots, int wideSelector);

// Width of the pattern in dots, or -1 when the module or the selector cannot be used.
std::int64_t PatternDots(const BarPattern& pattern, WidthRule rule, int moduleDots, int wideSelector);

// Writes the pattern as bits, most significant first, 1 = bar, into the first (dots + 7) / 8
// bytes of row; answers that byte count, or -1 when it does not fit rowBytes.
std::int64_t WritePattern(const BarPattern& pattern, WidthRule rule, int moduleDots, int wideSelector,
                          std::uint8_t* row, std::size_t rowBytes);

} // namespace vazi::emu::linear
