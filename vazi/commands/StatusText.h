// The printer reports its state as a text; these give the message number that names it.
#pragma once

#include <cstdint>
#include <string_view>

namespace vazi::StatusText {

// The state that no other status message names; the main program treats it as a printer error.
constexpr std::uint16_t kMsgError_ZS = 6117;

// Message number 6108..6121 of a status text, found by keywords anywhere in the text
// regardless of letter case; kMsgError_ZS when none matches.
std::uint16_t All_ZS(std::string_view statusText);

} // namespace vazi::StatusText
