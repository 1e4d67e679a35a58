// The number conversions of the reply parsers. A whole number is a decimal text with blanks
// around it allowed and a fraction rounded to the nearest whole number (halves to even); it
// must fit the field's width. A leading number is the number a text starts with (0 when none).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ReplyNumbers {

std::optional<int32_t> WholeNumber32(std::string_view text);
std::optional<int16_t> WholeNumber16(std::string_view text);
// Rounded like a whole number; empty only when the rounded value does not fit 32 bits.
std::optional<int32_t> LeadingNumber32(std::string_view text);

} // namespace ReplyNumbers
