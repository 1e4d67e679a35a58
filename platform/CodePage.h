// Byte-text helpers that never depend on the process locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Upper / lower case of one byte by the fixed Windows-1252 table (letters of 0x80-0xFF included).
unsigned char toUpper1252(unsigned char c);
unsigned char toLower1252(unsigned char c);
std::string toUpper(std::string_view s);
std::string toLower(std::string_view s);
bool equalsNoCase(std::string_view a, std::string_view b);
int compareNoCase(std::string_view a, std::string_view b);

// Blanks, tabs, CR and LF removed from both ends / the left / the right.
std::string trim(std::string_view s);
std::string trimLeft(std::string_view s);
std::string trimRight(std::string_view s);

// Whole-text decimal integer ("-12", "+7"; blanks around allowed); nothing when it is not one
// or does not fit.
std::optional<long long> parseInteger(std::string_view s);

// Leading decimal integer the way a profile reader takes it: optional sign, then digits up to
// the first other character; 0 when there is none. Out-of-range values saturate.
long long leadingInteger(std::string_view s);

std::string toDecimal(long long v);
// Decimal with zeros in front up to `width` characters ("07"); a negative number keeps its plain form.
std::string toDecimalZeroFilled(long long v, std::size_t width);

} // namespace platform
