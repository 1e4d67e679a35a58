// Numbers typed into captions and link texts: the number at the start of a text, as typed.
#pragma once

#include <optional>
#include <string_view>

namespace captionsnumber {

// The decimal number at the start of the text (leading blanks skipped, optional sign, digits,
// optional fraction after a "."); 0 when the text does not start with one. Never depends on
// the process locale.
double LeadingNumber(std::string_view text);

// Rounded to a whole number, halves to the even neighbour; nothing when it does not fit in
// [low, high].
std::optional<long long> RoundToWhole(double value, long long low, long long high);

} // namespace captionsnumber
