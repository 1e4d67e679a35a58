// Readers of the fixed fields of a command line or a stored record. Each advances a cursor
// over the bytes that remain and never reads past them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vazi::emu {

struct FieldCursor {
    const std::uint8_t* p = nullptr;
    std::size_t left = 0;

    FieldCursor() = default;
    FieldCursor(const std::uint8_t* bytes, std::size_t length) : p(bytes), left(length) {}
    explicit FieldCursor(std::string_view text)
        : p(reinterpret_cast<const std::uint8_t*>(text.data())), left(text.size()) {}
    void Advance(std::size_t n) {
        n = n < left ? n : left;
        p += n;
        left -= n;
    }
};

constexpr std::size_t kNameField = 15;

// width characters (10 or 15); the name keeps their leading run of letters, digits, blanks
// and underscores and is padded with blanks to 15 characters.
std::string ReadNameField(FieldCursor& c, std::size_t width);
inline std::string ReadName10(FieldCursor& c) {
    return ReadNameField(c, 10);
}
inline std::string ReadName15(FieldCursor& c) {
    return ReadNameField(c, 15);
}
// The characters up to the next blank or LF when that is 1 to 30 of them (the blanks behind
// are skipped); otherwise an empty word and no advance.
std::string ReadWordField(FieldCursor& c);
// n characters as a decimal number (leading blanks and a sign accepted, ending at the first
// other character); 0 and no advance when fewer than n remain.
std::int32_t ReadNumberField(FieldCursor& c, std::size_t n);
char ReadCharField(FieldCursor& c);
void SkipField(FieldCursor& c, std::size_t n);
std::string ReadRestOfLine(FieldCursor& c);

// A name padded with blanks to 15 characters, cut there.
std::string PadName(std::string_view name);
// The name without its trailing blanks.
std::string TrimName(std::string_view name);
// The decimal number at the start of text (blanks before it skipped; no digits give 0).
std::int32_t LeadingNumber(std::string_view text);

} // namespace vazi::emu
