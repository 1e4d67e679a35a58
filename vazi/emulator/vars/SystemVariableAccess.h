// The system variables the preview road reads or sets, held as numbers with their defaults.
// Names compare without regard to case; a name that is not held here is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vazi::emu {

// Every system variable back to its default.
void SystemVariablesReset();

// The value of a system variable (0 for a name not held).
std::int32_t SystemVariableGet(std::string_view name);
// The text of a text system variable (empty for a name not held).
std::string SystemVariableText(std::string_view name);
// Sets a text system variable.
void SystemVariableSetText(std::string_view name, std::string_view value);
// Sets a system variable from a number.
void SystemVariableSetNumber(std::string_view name, std::int32_t value);
// Sets a system variable from its text as a command carries it (leading blanks skipped, the
// leading decimal number taken). flag 1: set by a command of the host.
void SystemVariableSet(std::string_view name, std::string_view value, int flag);

// Shorthands of the variables the drawing reads.
inline bool NoOverflowMessages() {
    return SystemVariableGet("SYSNOOVERFLOWMSG") != 0;
}
// The whole print is turned by 180 degrees.
inline bool PrintTurned() {
    return ((SystemVariableGet("SYSDEFROT") + SystemVariableGet("ROTATE")) % 4 + 4) % 4 == 2;
}

} // namespace vazi::emu
