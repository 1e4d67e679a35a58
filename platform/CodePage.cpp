/*
 * Treats text as single bytes: case mapping by fixed Windows-1252 rules, comparison without regard
 * to case, trimming, and conversion between decimal text and long long. The string functions pass
 * each byte through the one-byte mappings, and parseInteger trims before it converts. Nothing is
 * shared between calls.
 */
#include "platform/CodePage.h"

#include <charconv>
#include <limits>

namespace platform {

// Windows-1252 letters outside ASCII: 0x8A/0x9A (S caron), 0x8C/0x9C (OE), 0x8E/0x9E (Z caron),
// 0x9F/0xFF (Y diaeresis), and 0xC0-0xDE / 0xE0-0xFE except the multiplication and division signs.
unsigned char toUpper1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c < 0x80) return c;
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: break;
    }
    // The pairs lie 32 apart: 0xE9 becomes 0xC9. Without the exception the division sign 0xF7
    // would turn into the multiplication sign 0xD7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    return c;
}

unsigned char toLower1252(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c < 0x80) return c;
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: break;
    }
    // The range stops before 0xDF, the sharp s, which is already lower case; adding 32 would make
    // it 0xFF, another letter.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    return c;
}

std::string toUpper(std::string_view s) {
    std::string r(s);
    for (auto& ch : r) ch = static_cast<char>(toUpper1252(static_cast<unsigned char>(ch)));
    return r;
}

std::string toLower(std::string_view s) {
    std::string r(s);
    for (auto& ch : r) ch = static_cast<char>(toLower1252(static_cast<unsigned char>(ch)));
    return r;
}

// Orders by the upper-case byte values, unsigned, so letters above 0x7F come after ASCII. When one
// text is the start of the other, the shorter comes first: "ab" before "ABC".
int compareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = toUpper1252(static_cast<unsigned char>(a[i]));
        const unsigned char y = toUpper1252(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trimLeft(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    return std::string(s.substr(i));
}

std::string trimRight(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && isBlank(s[n - 1])) --n;
    return std::string(s.substr(0, n));
}

std::string trim(std::string_view s) { return trimLeft(trimRight(s)); }

std::optional<long long> parseInteger(std::string_view s) {
    std::string t = trim(s);
    std::string_view v = t;
    // One sign at most: from_chars takes a '-' of its own, so "+-5" must be refused here.
    if (!v.empty() && v.front() == '+') {
        v.remove_prefix(1);
        if (!v.empty() && v.front() == '-') return std::nullopt;
    }
    if (v.empty()) return std::nullopt;
    long long out = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // "12x" fails because the parse stops before the end, a number that is too large because ec is
    // set.
    if (ec != std::errc() || p != v.data() + v.size()) return std::nullopt;
    return out;
}

long long leadingInteger(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    // The magnitude is gathered unsigned: the most negative value has one more than the most
    // positive.
    const unsigned long long limit =
        negative ? 0ULL - static_cast<unsigned long long>(std::numeric_limits<long long>::min())
                 : static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    unsigned long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        const unsigned d = static_cast<unsigned>(s[i] - '0');
        // Tests before multiplying, so v never overflows. With the positive limit ...5807 and v at
        // ...580, a 7 still fits, while an 8 saturates and ends the reading.
        if (v > (limit - d) / 10) {
            v = limit;
            break;
        }
        v = v * 10 + d;
    }
    if (!negative) return static_cast<long long>(v);
    // The lowest value is returned directly, because its magnitude does not fit a long long and
    // could not be negated.
    return v == limit ? std::numeric_limits<long long>::min() : -static_cast<long long>(v);
}

std::string toDecimal(long long v) {
    char buf[32];
    // The longest value takes 20 characters with its sign, so the buffer always suffices.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    return std::string(buf, p);
}

// Never shortens: 123 with width 2 stays "123".
std::string toDecimalZeroFilled(long long v, std::size_t width) {
    std::string d = toDecimal(v);
    if (v >= 0 && d.size() < width) d.insert(0, width - d.size(), '0');
    return d;
}

} // namespace platform
