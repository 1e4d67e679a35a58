#include "vazi/emulator/linear/BarPattern.h"

#include <algorithm>

namespace vazi::emu::linear {

void BarPattern::Add(std::string_view widths) {
    for (const char c : widths)
        widths_.push_back(static_cast<std::uint8_t>(c - '0'));
}

void BarPattern::AddNarrowWide(std::string_view flags) {
    for (const char c : flags)
        widths_.push_back(c == '1' ? kWide : kNarrow);
}

std::int64_t WideDots(int moduleDots, int wideSelector) {
    const std::int64_t m = moduleDots;
    switch (wideSelector) {
    case 1:
        return 2 * m;
    case 2:
        return (5 * m + 1) / 2;
    case 3:
        return 3 * m;
    default:
        return 0;
    }
}

namespace {

std::int64_t ElementDots(std::uint8_t width, WidthRule rule, int moduleDots, std::int64_t wide) {
    if (rule == WidthRule::NarrowWide) return width == BarPattern::kWide ? wide : moduleDots;
    return static_cast<std::int64_t>(width) * moduleDots;
}

} // namespace

std::int64_t PatternDots(const BarPattern& pattern, WidthRule rule, int moduleDots, int wideSelector) {
    const std::int64_t wide = WideDots(moduleDots, wideSelector);
    if (moduleDots <= 0 || (rule == WidthRule::NarrowWide && wide <= 0)) return -1;
    std::int64_t dots = 0;
    for (const std::uint8_t w : pattern.Widths())
        dots += ElementDots(w, rule, moduleDots, wide);
    return dots;
}

std::int64_t WritePattern(const BarPattern& pattern, WidthRule rule, int moduleDots, int wideSelector,
                          std::uint8_t* row, std::size_t rowBytes) {
    const std::int64_t dots = PatternDots(pattern, rule, moduleDots, wideSelector);
    if (dots < 0) return -1;
    const std::int64_t bytes = (dots + 7) / 8;
    if (static_cast<std::uint64_t>(bytes) > rowBytes) return -1;
    std::fill(row, row + bytes, std::uint8_t{0});
    const std::int64_t wide = WideDots(moduleDots, wideSelector);
    std::int64_t x = 0;
    bool bar = true;
    for (const std::uint8_t w : pattern.Widths()) {
        const std::int64_t end = x + ElementDots(w, rule, moduleDots, wide);
        if (bar)
            for (; x < end; ++x)
                row[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        x = end;
        bar = !bar;
    }
    return bytes;
}

} // namespace vazi::emu::linear
