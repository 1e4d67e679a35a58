/*
 * Turns the raw bytes of a line into names, words and numbers. The cursor is passed by reference,
 * so a caller must read the fields in the order they stand. On short input the readers differ: a
 * name takes what is there and is padded, while a number or a skip leaves the cursor where it was.
 */
#include "vazi/emulator/interp/FieldReaders.h"

#include <algorithm>

namespace vazi::emu {

namespace {

bool nameCharacter(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '_';
}

} // namespace

std::string PadName(std::string_view name) {
    std::string s(name.substr(0, kNameField));
    s.resize(kNameField, ' ');
    return s;
}

std::string TrimName(std::string_view name) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
        name.remove_suffix(1);
    return std::string(name);
}

std::string ReadNameField(FieldCursor& c, std::size_t width) {
    const std::size_t n = std::min(width, c.left);
    std::string name;
    for (std::size_t i = 0; i < n && nameCharacter(c.p[i]); ++i)
        name.push_back(static_cast<char>(c.p[i]));
    // The whole field is passed, not just the characters kept: "AB-CD" in a full field of 10 gives
    // "AB" and still moves on 10.
    c.Advance(n);
    return PadName(name);
}

std::string ReadWordField(FieldCursor& c) {
    std::size_t end = 0;
    while (end < c.left && c.p[end] != ' ' && c.p[end] != '\n')
        ++end;
    if (end < 1 || end > 30) return {};
    std::string word(reinterpret_cast<const char*>(c.p), end);
    c.Advance(end);
    while (c.left > 0 && c.p[0] == ' ')
        c.Advance(1);
    return word;
}

std::int32_t LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Held at the 32-bit maximum after each digit, so a long run of digits cannot overflow
        // value or its negation.
        if (value > 2147483647) value = 2147483647;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t ReadNumberField(FieldCursor& c, std::size_t n) {
    if (c.left < n) return 0;
    const std::int32_t value = LeadingNumber(std::string_view(reinterpret_cast<const char*>(c.p), n));
    c.Advance(n);
    return value;
}

char ReadCharField(FieldCursor& c) {
    if (c.left == 0) return 0;
    const char ch = static_cast<char>(c.p[0]);
    c.Advance(1);
    return ch;
}

void SkipField(FieldCursor& c, std::size_t n) {
    if (c.left >= n) c.Advance(n);
}

std::string ReadRestOfLine(FieldCursor& c) {
    std::string rest(reinterpret_cast<const char*>(c.p), c.left);
    c.Advance(c.left);
    return rest;
}

} // namespace vazi::emu
