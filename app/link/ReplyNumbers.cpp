#include "app/link/ReplyNumbers.h"

#include <cstdint>
#include <limits>

namespace ReplyNumbers {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number already rounded to a whole one (halves to even): its magnitude, its sign,
// and whether the magnitude overflowed.
struct Rounded {
    uint64_t magnitude = 0;
    bool negative = false;
    bool overflow = false;
};

// Reads sign, digits and an optional fraction from `at`; `at` moves past what was read.
// Empty when no digit was found. The fraction is decided on its digits, never on a binary
// approximation, so 12.5 and 13.5 round exactly as written.
std::optional<Rounded> readDecimal(std::string_view text, std::size_t& at) {
    Rounded r;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) r.negative = text[at++] == '-';
    bool anyDigit = false;
    constexpr uint64_t kLimit = uint64_t{1} << 40; // far beyond any 32-bit field
    while (at < text.size() && isDigit(text[at])) {
        if (r.magnitude >= kLimit)
            r.overflow = true;
        else
            r.magnitude = r.magnitude * 10 + static_cast<uint64_t>(text[at] - '0');
        ++at;
        anyDigit = true;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        int first = -1;
        bool restNonZero = false;
        while (at < text.size() && isDigit(text[at])) {
            if (first < 0)
                first = text[at] - '0';
            else if (text[at] != '0')
                restNonZero = true;
            ++at;
            anyDigit = true;
        }
        const bool up = first > 5 || (first == 5 && (restNonZero || (r.magnitude % 2) == 1));
        if (up) ++r.magnitude;
    }
    if (!anyDigit) return std::nullopt;
    return r;
}

template <typename T> std::optional<T> fit(const Rounded& r) {
    if (r.overflow) return std::nullopt;
    const int64_t value = r.negative ? -static_cast<int64_t>(r.magnitude) : static_cast<int64_t>(r.magnitude);
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) return std::nullopt;
    return static_cast<T>(value);
}

template <typename T> std::optional<T> wholeNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    const auto value = readDecimal(text, at);
    if (!value) return std::nullopt;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    if (at != text.size()) return std::nullopt;
    return fit<T>(*value);
}

} // namespace

std::optional<int32_t> WholeNumber32(std::string_view text) {
    return wholeNumber<int32_t>(text);
}
std::optional<int16_t> WholeNumber16(std::string_view text) {
    return wholeNumber<int16_t>(text);
}

std::optional<int32_t> LeadingNumber32(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    const auto value = readDecimal(text, at);
    return value ? fit<int32_t>(*value) : std::optional<int32_t>(0);
}

} // namespace ReplyNumbers
