// The start every printer command shares, and the fixed field forms the command builders
// write. Everything here is pure byte work: no locale, no state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vazi::PrinterCommandFrame {

constexpr char kEsc = '\x1B';
constexpr std::string_view kCrLf = "\r\n";

// ESC, then "NN," when the printer is addressed by a network number 1..99, then "0".
// Any other number (0, 100 and above) quietly gives the short frame.
std::string Build(bool networkFlag, std::uint16_t networkNumber);

// Text left-aligned in exactly `width` bytes, cut or padded with blanks (printf "%-w.ws").
std::string FixedWidth(std::string_view text, std::size_t width);
inline std::string Name15(std::string_view text) {
    return FixedWidth(text, 15);
}
inline std::string Name10(std::string_view text) {
    return FixedWidth(text, 10);
}

// The C library's text-to-long reading as the printer tools have always done it on a 32-bit
// long: leading white space, optional sign, digits up to the first other byte; no digits
// give 0; values beyond the 32-bit range saturate.
std::int32_t TextToLong(std::string_view text);

// Sign (only when negative) followed by at least `minDigits` digits of the magnitude:
// printf "%0n.nd" / "%0n.nld".
std::string ZeroPadded(long long value, int minDigits);

// A non-negative value with one decimal, left-padded with zeros to `width` bytes
// (printf "%0w.1f"), always with a '.' whatever the process locale says.
std::string FixedOneDecimal(double value, std::size_t width);

// Print quantity field: the text read as a number, capped from above at 999,999,
// written with at least six digits.
std::string Qty6(std::string_view text);

} // namespace vazi::PrinterCommandFrame
