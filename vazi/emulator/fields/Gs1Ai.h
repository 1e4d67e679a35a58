// Lengths of the GS1 Application Identifiers that a UCC/EAN digit string may start with.
#pragma once

#include <string_view>

namespace vazi::emu {

// The number of digits of the identifier at the start of digits, 0 when none is known or the
// text is shorter than it.
int Gs1AiLength(std::string_view digits);

} // namespace vazi::emu
