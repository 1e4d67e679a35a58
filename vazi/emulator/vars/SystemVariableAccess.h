// The few system variables the preview road reads or sets, with their defaults.
#pragma once

#include <cstdint>

namespace vazi::emu {

// 1: drawing is clipped at the Canvas edges; 0: drawing beyond an edge is refused with an error.
extern std::int32_t SysNoOverflowMsg;

// Every system variable back to its default.
void SystemVariablesReset();

} // namespace vazi::emu
